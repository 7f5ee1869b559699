// Rigid bodies and colliders: the components level data puts on objects.
#include "platform/physics.h"

#include "platform/physics_impl.h"

namespace engine {

namespace {
// Looks in the component's own world, not the current one as Physics::Get does.
Physics& PhysicsOf(const Component& c) {
    auto* p = c.GetWorld().GetService<Physics>();
    if (!p) throw Error("the world has no physics service");
    return *p;
}

// One NaN or infinity handed to Box2D poisons every body of the world: refused before.
void RequireFinite(const Component& c, const char* what, Vec2 v) {
    if (!detail::Finite(v))
        throw Error(std::string(c.TypeName()) + " on '" + c.Object().Name() + "': " + what + " (" +
                    std::to_string(v.x) + ", " + std::to_string(v.y) +
                    ") is not finite; the body keeps its state");
}
}  // namespace

// ---- Rigidbody2D ----

void FieldIO<BodyType>::Load(BodyType& v, const Json& j, const LoadContext& ctx) {
    std::string s = j.is_string() ? j.get<std::string>() : std::string();
    if (s == "dynamic")
        v = BodyType::Dynamic;
    else if (s == "kinematic")
        v = BodyType::Kinematic;
    else if (s == "static")
        v = BodyType::Static;
    else
        ctx.Fail("expected \"dynamic\", \"kinematic\" or \"static\", got " + j.dump());
}

void Rigidbody2D::OnEnable() {
    physics_ = &PhysicsOf(*this);
    // AddBody builds the body from the stored fields, so values set while there was no body take
    // effect here.
    physics_->Impl().AddBody(*this);
}
void Rigidbody2D::OnDisable() {
    // RemoveBody copies the body's velocity into velocity_, so enabling again resumes with it; its
    // colliders look for a new owner at the next step.
    if (physics_) physics_->Impl().RemoveBody(*this);
}

void Rigidbody2D::SetBodyType(BodyType type) {
    bodyType_ = type;
    if (!rec_) return;
    rec_->body->SetType(detail::ToBox2D(type));
    // SetType makes Box2D recompute the mass from fixture densities, so mass_ is put back
    // afterwards. A 2 by 1 box at density 1 weighs 2; with mass_ 5, ApplyMass scales the inertia
    // by 2.5 and sets the mass to 5.
    physics_->Impl().ApplyMass(*rec_);
}
Vec2 Rigidbody2D::Velocity() const {
    // velocity_ is current only while there is no body; the step does not write simulated
    // velocities back to it.
    if (!rec_) return velocity_;
    b2Vec2 v = rec_->body->GetLinearVelocity();
    return {v.x, v.y};
}
void Rigidbody2D::SetVelocity(Vec2 v) {
    // Comes before the assignment, so a throw leaves both velocity_ and the body as they were.
    RequireFinite(*this, "velocity", v);
    velocity_ = v;
    if (rec_) rec_->body->SetLinearVelocity(b2Vec2(v.x, v.y));
}
void Rigidbody2D::SetMass(float mass) {
    RequireFinite(*this, "mass", {mass, 0});
    mass_ = std::max(mass, 0.0001f);
    if (rec_) physics_->Impl().ApplyMass(*rec_);
}
void Rigidbody2D::SetLinearDrag(float drag) {
    RequireFinite(*this, "linear drag", {drag, 0});
    linearDrag_ = drag;
    if (rec_) rec_->body->SetLinearDamping(drag);
}
void Rigidbody2D::SetFixedRotation(bool on) {
    fixedRotation_ = on;
    if (!rec_) return;
    rec_->body->SetFixedRotation(on);
    // Changing the flag also resets Box2D's mass data to the density-based values, hence the
    // second call.
    physics_->Impl().ApplyMass(*rec_);
}
void Rigidbody2D::SetSimulated(bool on) {
    simulated_ = on;
    // The fixtures stay on the body while it is off, so switching it on again needs no rebuild.
    if (rec_) rec_->body->SetEnabled(on);
}
void Rigidbody2D::AddForce(Vec2 force, ForceMode mode) {
    RequireFinite(*this, mode == ForceMode::Impulse ? "impulse" : "force", force);
    // Without a body the push is dropped, not kept for later. With mass 2 and no drag, an impulse
    // of (4, 0) adds 2 to the x velocity at once; the same force with dt 0.02 adds 0.04 in the
    // next step.
    if (!rec_) return;
    if (mode == ForceMode::Impulse)
        rec_->body->ApplyLinearImpulseToCenter(b2Vec2(force.x, force.y), true);
    else
        rec_->body->ApplyForceToCenter(b2Vec2(force.x, force.y), true);
}
// After code moves the transform, this gives the body's old place until the next step follows the
// move.
Vec2 Rigidbody2D::Position() const {
    if (!rec_) return Object().Position().XY();
    const b2Vec2& p = rec_->body->GetPosition();
    return {p.x, p.y};
}

// ---- colliders ----

void Collider::OnEnable() {
    physics_ = &PhysicsOf(*this);
    // Only lists the collider as pending. Its owner is chosen in the next step, so it does not
    // matter whether the body or the collider is enabled first.
    physics_->Impl().AddCollider(*this);
}
void Collider::OnDisable() {
    if (physics_) physics_->Impl().RemoveCollider(*this);
}
// Destroying the fixtures ends the contacts at once, and the next step builds new ones. Several
// calls before that step cost one rebuild, because MarkPending skips a record already listed.
void Collider::Refresh() {
    if (rec_) {
        physics_->Impl().DestroyFixtures(*rec_);
        physics_->Impl().MarkPending(rec_);
    }
}
void Collider::SetOffset(Vec2 offset) {
    offset_ = offset;
    Refresh();
}
void Collider::SetTrigger(bool on) {
    // Without this return, setting the same value again would end every contact and begin it anew.
    if (isTrigger_ == on) return;
    isTrigger_ = on;
    Refresh();
}
bool Collider::IsTouching(const Collider& other) const {
    return physics_ && physics_->Impl().IsTouching(rec_, other.rec_);
}
Rigidbody2D* Collider::AttachedRigidbody() const {
    // The owner is null until the first Resolve, and a collider's own static body has no
    // rigidbody; both give null.
    return rec_ && rec_->owner ? rec_->owner->rigidbody : nullptr;
}
int Collider::ShapeCount() const {
    // Can be lower than what AppendShapes yields, since CreateFixtures leaves out shapes Box2D
    // cannot take.
    return rec_ ? static_cast<int>(rec_->fixtures.size()) : 0;
}

namespace {
ColliderShape Box(Vec2 center, Vec2 size) {
    ColliderShape s;
    Vec2 h = size * 0.5f;
    // Corners run around the outline: center (1, 2) and size (2, 4) give (0, 0), (2, 0), (2, 4),
    // (0, 4).
    s.points = {Vec2{center.x - h.x, center.y - h.y}, Vec2{center.x + h.x, center.y - h.y},
                Vec2{center.x + h.x, center.y + h.y}, Vec2{center.x - h.x, center.y + h.y}};
    s.count = 4;
    return s;
}
}  // namespace

void BoxCollider2D::SetSize(Vec2 size) {
    size_ = size;
    Refresh();
}
void BoxCollider2D::AppendShapes(std::vector<ColliderShape>& out) const {
    out.push_back(Box(offset_, size_));
}

void CircleCollider2D::SetRadius(float radius) {
    radius_ = radius;
    Refresh();
}
void CircleCollider2D::AppendShapes(std::vector<ColliderShape>& out) const {
    ColliderShape s;
    s.circle = true;
    s.center = offset_;
    s.radius = radius_;
    out.push_back(s);
}

void PolygonCollider2D::SetPoints(std::vector<Vec2> points) {
    points_ = std::move(points);
    Refresh();
}
void PolygonCollider2D::AppendShapes(std::vector<ColliderShape>& out) const {
    const size_t n = points_.size();
    // Eight is the capacity of ColliderShape::points. Fewer than three points are still passed on
    // with their count, for CreateFixtures to check.
    if (n <= 8) {
        ColliderShape s;
        for (size_t i = 0; i < n; ++i)
            s.points[i] = points_[i] + offset_;
        s.count = static_cast<int>(n);
        out.push_back(s);
        return;
    }
    // Gives n - 2 triangles: nine points make seven, from (0, 1, 2) to (0, 7, 8). Touching several
    // of them still counts as one pair.
    for (size_t i = 1; i + 1 < n; ++i) {
        ColliderShape s;
        s.points[0] = points_[0] + offset_;
        s.points[1] = points_[i] + offset_;
        s.points[2] = points_[i + 1] + offset_;
        s.count = 3;
        out.push_back(s);
    }
}

void TilemapCollider2D::AppendShapes(std::vector<ColliderShape>& out) const {
    const TileGrid* grid = Object().GetComponent<TileGrid>();
    if (!grid) {
        Log::Line("TilemapCollider2D on '", Object().Name(), "': no tile map on its object");
        return;
    }
    const int w = grid->Width(), h = grid->Height();
    // Also keeps a negative size from wrapping to a huge one in the size_t casts below.
    if (w <= 0 || h <= 0) return;
    const Vec2 cell = grid->CellSize(), origin = grid->Origin();
    std::vector<char> used(static_cast<size_t>(w) * static_cast<size_t>(h), 0);
    auto open = [&](int x, int y) {
        return !used[size_t(y) * size_t(w) + size_t(x)] && grid->Solid(x, y);
    };
    // Greedy merge: each unused solid cell grows right, then by whole rows. A full 3 by 2 grid
    // gives one box; if the last cell of row 1 is empty, it gives a 3 by 1 and a 2 by 1 box.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            if (!open(x, y)) continue;
            int rw = 1;
            while (x + rw < w && open(x + rw, y))
                ++rw;
            int rh = 1;
            for (; y + rh < h; ++rh) {
                bool full = true;
                for (int k = 0; k < rw && full; ++k)
                    full = open(x + k, y + rh);
                // A row that is only partly open stops the growth; its cells stay unused and are
                // picked up when the scan reaches them.
                if (!full) break;
            }
            // Marked before the scan goes on, or the next cell would start a box overlapping this
            // one.
            for (int yy = y; yy < y + rh; ++yy)
                for (int xx = x; xx < x + rw; ++xx)
                    used[size_t(yy) * size_t(w) + size_t(xx)] = 1;
            Vec2 size{cell.x * float(rw), cell.y * float(rh)};
            Vec2 corner{origin.x + cell.x * float(x), origin.y + cell.y * float(y)};
            // With origin (0, 0) and unit cells, a 3 by 2 block starting at cell (2, 1) is centred
            // at (3.5, 2), before the offset.
            out.push_back(Box(corner + size * 0.5f + offset_, size));
        }
}

// ---- registration ----

namespace {
template <class T>
void ColliderFields(TypeBuilder<T> b, Vec2 Collider::*offset, bool Collider::*isTrigger) {
    b.template Field<Vec2>("offset", offset).template Field<bool>("isTrigger", isTrigger);
}
}  // namespace

void RegisterPhysicsComponents(ComponentRegistry& reg) {
    reg.Add<Rigidbody2D>()
        .Field("bodyType", &Rigidbody2D::bodyType_)
        .Field("velocity", &Rigidbody2D::velocity_)
        .Field("mass", &Rigidbody2D::mass_)
        .Field("linearDrag", &Rigidbody2D::linearDrag_)
        .Field("fixedRotation", &Rigidbody2D::fixedRotation_)
        .Field("simulated", &Rigidbody2D::simulated_);
    // These members are protected and only this function is a friend of Collider, so the pointers
    // are taken here and handed to the helper.
    auto offset = &Collider::offset_;
    auto isTrigger = &Collider::isTrigger_;
    ColliderFields(reg.Add<BoxCollider2D>().Field("size", &BoxCollider2D::size_), offset,
                   isTrigger);
    ColliderFields(reg.Add<CircleCollider2D>().Field("radius", &CircleCollider2D::radius_), offset,
                   isTrigger);
    ColliderFields(reg.Add<PolygonCollider2D>().Field("points", &PolygonCollider2D::points_),
                   offset, isTrigger);
    ColliderFields(reg.Add<TilemapCollider2D>(), offset, isTrigger);
}

}  // namespace engine
