/*
 * Runs the activation life cycle of objects and components and keeps the transform tree. Each
 * object caches whether it is active in the hierarchy; SetActive and SetParent compare that state
 * with the wanted one and, on a difference, walk the subtree and call the component entries
 * through World::Invoke. World positions are not stored but computed from local values up the
 * parent chain. Transform and parent changes reach the world's watcher only for objects with a
 * nonzero watch count.
 */
#include "platform/object.h"

#include <cmath>
#include <numbers>

#include "platform/world.h"

namespace engine {

// ---- Component ----

World& Component::GetWorld() const {
    return object_->GetWorld();
}
std::string_view Component::Name() const {
    return object_->Name();
}

bool Component::IsActiveAndEnabled() const {
    return enabled_ && !removed_ && object_ && object_->ActiveInHierarchy();
}

void Component::SetEnabled(bool on) {
    if (enabled_ == on) return;
    enabled_ = on;
    // Relisted before the early return, so the world hears of the change even on a hidden object.
    // OnEnable is skipped before Awake has run; RunEnableEntries calls it later from the stored
    // flag.
    if (object_) object_->GetWorld().Relist(*this);
    if (removed_ || !object_ || !object_->ActiveInHierarchy() || !awoken_) return;
    World& w = GetWorld();
    if (on) {
        w.Invoke(*this, "OnEnable", [&] { OnEnable(); });
        w.QueueStart(*this);
    } else {
        w.Invoke(*this, "OnDisable", [&] { OnDisable(); });
    }
}

SeqRef Component::StartCoroutine(Seq seq) {
    return GetWorld().StartSequence(*this, std::move(seq));
}
void Component::StopAllCoroutines() {
    GetWorld().StopSequences(this);
}
void Component::StopCoroutine(const SeqRef& seq) {
    // A sequence hosted by another component is left running, and an empty reference is ignored.
    if (seq.State() && seq.State()->links->hostRaw == this) GetWorld().StopSequence(seq.State());
}

std::shared_ptr<void> Seq::promise_type::KeepAliveOf(Component& c) {
    try {
        return c.shared_from_this();
    } catch (const std::bad_weak_ptr&) {
        return nullptr;  // a component not owned by a shared_ptr (stack object in a test)
    }
}

// ---- GameObject ----

GameObject::GameObject(World& world, std::string name) : world_(&world), name_(std::move(name)) {}
GameObject::~GameObject() = default;

bool GameObject::ActiveInHierarchy() const {
    return hierarchyActive_;
}

void GameObject::SetActive(bool on) {
    if (activeSelf_ == on) return;
    activeSelf_ = on;
    if (building_ || isTemplate_ || !alive_) return;
    // Under a hidden parent, switching on changes only activeSelf_; the object appears when
    // MarkActive reaches it from that parent.
    bool want = on && (!parent_ || parent_->hierarchyActive_);
    if (want != hierarchyActive_) Activate(want);
}

// Propagates a change of the hierarchy state down the tree, parents before children. Showing
// marks the whole subtree active first and then runs the entries, so every object of a tree
// that appears together (a scene, a template copy) is findable from any of their Awakes.
void GameObject::Activate(bool on) {
    if (on) {
        std::vector<GameObject*> shown;
        MarkActive(shown);
        // An entry run earlier in this loop may hide or remove a later object, so each is checked
        // again at its turn.
        for (GameObject* o : shown)
            if (o->alive_ && o->hierarchyActive_) o->RunEnableEntries();
        return;
    }
    hierarchyActive_ = false;
    for (auto& c : components_)
        world_->Relist(*c);
    // OnDisable may attach components and so reallocate the vector: the loop goes by index,
    // rereads the size and holds its own shared_ptr.
    for (size_t i = 0; i < components_.size(); ++i) {
        auto c = components_[i];
        if (c->removed_) continue;
        if (c->enabled_ && c->awoken_) world_->Invoke(*c, "OnDisable", [&] { c->OnDisable(); });
        // Also for disabled components, whose sequences run on while the object is shown.
        world_->StopSequences(c.get());
    }
    // A copy, because OnDisable may reparent children; those that have left this object are
    // skipped.
    auto kids = children_;
    for (GameObject* ch : kids) {
        if (!ch->alive_ || ch->parent_ != this) continue;
        if (ch->hierarchyActive_) ch->Activate(false);
    }
}

void GameObject::MarkActive(std::vector<GameObject*>& shown) {
    hierarchyActive_ = true;
    for (auto& c : components_)
        world_->Relist(*c);
    shown.push_back(this);
    for (GameObject* ch : children_)
        if (ch->alive_ && ch->activeSelf_ && !ch->hierarchyActive_ && !ch->building_)
            ch->MarkActive(shown);
}

void GameObject::RunEnableEntries() {
    for (size_t i = 0; i < components_.size(); ++i) {
        auto c = components_[i];
        if (c->removed_ || c->pendingRemove_) continue;
        if (!c->awoken_) {
            // Set before the call, so an Awake that hides and shows its own object is not entered
            // a second time.
            c->awoken_ = true;
            world_->Invoke(*c, "Awake", [&] { c->Awake(); });
        }
        // The remaining components keep awoken_ false and get their Awake at the next activation.
        if (!hierarchyActive_) return;  // Awake hid the object
        if (c->enabled_) {
            world_->Invoke(*c, "OnEnable", [&] { c->OnEnable(); });
            world_->QueueStart(*c);
        }
        if (!hierarchyActive_) return;
    }
}

namespace {
constexpr float kDeg = std::numbers::pi_v<float> / 180.f;
Vec2 Rotate(Vec2 v, float deg) {
    float c = std::cos(deg * kDeg), s = std::sin(deg * kDeg);
    return {v.x * c - v.y * s, v.x * s + v.y * c};
}
}  // namespace

// Scales, rotates, then moves, and hands the result to the parent. With scale 2, rotation 90 and
// position (5, 0), the point (1, 0) becomes (2, 0), (0, 2) and finally (5, 2).
Vec2 GameObject::TransformPoint(Vec2 p) const {
    Vec2 v = Rotate({p.x * localScale_.x, p.y * localScale_.y}, localRot_) + localPos_.XY();
    return parent_ ? parent_->TransformPoint(v) : v;
}

// Undoes TransformPoint in reverse, outermost parent first. An axis with scale 0 cannot be
// inverted and gives 0.
Vec2 GameObject::InverseTransformPoint(Vec2 w) const {
    Vec2 v = parent_ ? parent_->InverseTransformPoint(w) : w;
    v = Rotate(v - localPos_.XY(), -localRot_);
    return {localScale_.x != 0 ? v.x / localScale_.x : 0,
            localScale_.y != 0 ? v.y / localScale_.y : 0};
}

Vec3 GameObject::Position() const {
    if (!parent_) return localPos_;
    Vec2 xy = parent_->TransformPoint(localPos_.XY());
    // Depth only adds up along the parents; their scale and rotation do not touch it.
    return {xy, parent_->Position().z + localPos_.z};
}

void GameObject::SetPosition(Vec3 p) {
    if (!parent_) {
        localPos_ = p;
    } else {
        Vec2 xy = parent_->InverseTransformPoint(p.XY());
        localPos_ = {xy, p.z - parent_->Position().z};
    }
    Changed();
}

float GameObject::Rotation() const {
    // Angles are summed without wrapping: 350 under a parent at 20 reads 370.
    return (parent_ ? parent_->Rotation() : 0.f) + localRot_;
}
void GameObject::SetRotation(float deg) {
    localRot_ = deg - (parent_ ? parent_->Rotation() : 0.f);
    Changed();
}
Vec2 GameObject::LossyScale() const {
    Vec2 ps = parent_ ? parent_->LossyScale() : Vec2{1, 1};
    return {ps.x * localScale_.x, ps.y * localScale_.y};
}

void GameObject::SetParent(GameObject* parent, bool keepWorldPosition) {
    if (parent == parent_) return;
    // Starts at the new parent itself, so parenting an object to itself throws too. Nothing has
    // changed yet at that point, so a throw leaves the tree intact.
    for (GameObject* p = parent; p; p = p->parent_)
        if (p == this) throw Error("cannot parent '" + name_ + "' under its own child");
    // Must be read while the old parent is still set.
    Vec3 wp = Position();
    float wr = Rotation();
    if (parent_) std::erase(parent_->children_, this);
    // The watches below this object move to the new parents.
    const int watches = static_cast<int>(watches_);
    // With 2 watches, every old ancestor loses 2 and every new one gains 2; this object's own
    // count stays.
    if (watches && parent_) parent_->AddWatches(-watches);
    parent_ = parent;
    if (parent_) parent_->children_.push_back(this);
    if (watches && parent_) parent_->AddWatches(watches);
    // Scale is not compensated: the local scale is kept, so the world size follows the new parent.
    if (keepWorldPosition) {
        SetPosition(wp);
        SetRotation(wr);
    }
    Changed();
    if (building_ || isTemplate_ || !alive_) return;
    bool want = activeSelf_ && (!parent_ || parent_->hierarchyActive_);
    if (want != hierarchyActive_) Activate(want);
}

// Counts include everything below, so a parent's own move is reported even if only a descendant is
// watched.
void GameObject::AddWatches(int delta) {
    for (GameObject* o = this; o; o = o->parent_)
        o->watches_ = static_cast<unsigned>(static_cast<int>(o->watches_) + delta);
}

void GameObject::NotifyWatcher() {
    if (TransformWatcher* w = world_->GetTransformWatcher()) w->ObjectChanged(*this);
}

GameObject& GameObject::Root() {
    GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return *o;
}

// Takes the first living match at each level and never backtracks: with two children "a", "a/b"
// fails if only the second has a "b". An empty path returns this object.
GameObject* GameObject::FindChild(std::string_view path) const {
    const GameObject* cur = this;
    while (!path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        const GameObject* next = nullptr;
        for (GameObject* ch : cur->children_)
            if (ch->alive_ && ch->name_ == part) {
                next = ch;
                break;
            }
        if (!next) return nullptr;
        cur = next;
        if (slash == std::string_view::npos) break;
        path = path.substr(slash + 1);
    }
    return const_cast<GameObject*>(cur);
}

std::string GameObject::Path() const {
    return parent_ ? parent_->Path() + "/" + name_ : name_;
}

void GameObject::DontDestroyOnLoad() {
    // Detached first, because SurvivesLoads reads the flag only at the root.
    if (parent_) SetParent(nullptr, true);
    surviveLoads_ = true;
}

bool GameObject::SurvivesLoads() const {
    const GameObject* o = this;
    while (o->parent_)
        o = o->parent_;
    return o->surviveLoads_;
}

void GameObject::AttachComponent(std::shared_ptr<Component> c) {
    c->object_ = this;
    // Needs the object to be owned by a shared_ptr already; otherwise shared_from_this throws.
    c->objectKeep_ = shared_from_this();
    world_->Listed(*c);
    entryMask_ |= c->entryPoints_;
    components_.push_back(c);
    world_->Relist(*c);
    // For a hidden object the entries wait for RunEnableEntries at its first activation.
    if (building_ || isTemplate_ || !alive_ || !hierarchyActive_) return;
    c->awoken_ = true;
    world_->Invoke(*c, "Awake", [&] { c->Awake(); });
    // Awake may have disabled or removed the component or hidden the object, so all three are
    // tested afterwards.
    if (c->enabled_ && hierarchyActive_ && !c->removed_) {
        world_->Invoke(*c, "OnEnable", [&] { c->OnEnable(); });
        world_->QueueStart(*c);
    }
}

}  // namespace engine
