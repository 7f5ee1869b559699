// World: templates, copies of object trees, destroying objects and components.
#include <algorithm>
#include <utility>

#include "platform/world.h"

namespace engine {

// A template is held by templateObjects_ instead of objects_, so SweepDestroyed does not look at
// it. The child list stores raw pointers, which makes that entry the reference that keeps a child
// template alive.
std::shared_ptr<GameObject> World::CreateTemplateObject(std::string name, GameObject* parent) {
    auto o = pool::MakeShared<GameObject>(*this, std::move(name));
    o->isTemplate_ = true;
    o->building_ = true;
    templateObjects_.push_back(o);
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o.get());
    }
    return o;
}

void World::AddTemplate(const std::string& name, std::shared_ptr<GameObject> root) {
    templates_[name] = std::move(root);
}

// Returns the stored root, or runs the loader on a first request. A name that is already loading
// gives null, so a template that asks for itself while loading ends there instead of recursing. A
// null result is not stored, so the next request runs the loader again.
GameObject* World::GetTemplate(std::string_view name) {
    auto it = templates_.find(name);
    if (it != templates_.end()) return it->second.get();
    if (!templateLoader_ || TemplateLoading(name)) return nullptr;
    std::string key(name);
    templatesLoading_.insert(key);
    std::shared_ptr<GameObject> root;
    try {
        root = templateLoader_(*this, name);
    } catch (...) {
        // Without this erase, a failed name would count as loading forever and later requests
        // would get null. The waiters stay queued for a later attempt.
        templatesLoading_.erase(key);
        throw;
    }
    templatesLoading_.erase(key);
    GameObject* raw = root.get();
    if (root) templates_[key] = std::move(root);
    // Matching callbacks leave the list before any runs, because a callback may call
    // WhenTemplateStored and change the list. They run in the order they were added, and receive
    // null when the loader returned none.
    std::vector<std::function<void(GameObject*)>> ready;
    for (auto it = templateWaiters_.begin(); it != templateWaiters_.end();) {
        if (it->first == key) {
            ready.push_back(std::move(it->second));
            it = templateWaiters_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto& then : ready)
        then(raw);
    return raw;
}

void World::WhenTemplateStored(std::string name, std::function<void(GameObject*)> then) {
    templateWaiters_.emplace_back(std::move(name), std::move(then));
}

// Copies parents before children and fills both maps, but leaves the component fields alone.
// CopyDeferred copies those once the whole tree exists, so a field that refers to a child further
// down can already be matched to its copy.
GameObject& World::CopyTree(const GameObject& src, GameObject* parent,
                            std::unordered_map<const GameObject*, GameObject*>& objMap,
                            std::unordered_map<const Component*, Component*>& compMap,
                            std::vector<std::pair<Component*, const Component*>>& pairs) {
    GameObject& o = CreateObjectDeferred(src.name_, parent);
    o.tag_ = src.tag_;
    o.layer_ = src.layer_;
    o.activeSelf_ = src.activeSelf_;
    o.localPos_ = src.localPos_;
    o.localRot_ = src.localRot_;
    o.localScale_ = src.localScale_;
    objMap[&src] = &o;
    for (auto& c : src.components_) {
        if (c->removed_ || c->pendingRemove_) continue;
        const ComponentType& type = registry_.Require(c->TypeName());
        auto copy = type.create();
        copy->enabled_ = c->enabled_;
        compMap[c.get()] = copy.get();
        pairs.emplace_back(copy.get(), c.get());
        o.AttachComponent(std::move(copy));
    }
    for (GameObject* ch : src.children_)
        if (ch->alive_) CopyTree(*ch, &o, objMap, compMap, pairs);
    return o;
}

GameObject& World::Instantiate(const GameObject& source, Vec3 position, float rotation,
                               GameObject* parent) {
    GameObject& root = CopyDeferred(source, parent);
    root.SetPosition(position);
    root.SetRotation(rotation);
    FinishBuilding(root);
    return root;
}

GameObject& World::CopyDeferred(const GameObject& source, GameObject* parent) {
    std::unordered_map<const GameObject*, GameObject*> objMap;
    std::unordered_map<const Component*, Component*> compMap;
    std::vector<std::pair<Component*, const Component*>> pairs;
    // Index of the first object this copy adds, which is its root: with 40 objects before, the
    // root is objects_[40]. The handler needs it because made is still null if CopyTree throws.
    const size_t before = objects_.size();
    GameObject* made = nullptr;
    try {
        made = &CopyTree(source, nullptr, objMap, compMap, pairs);
        CopyContext ctx{&objMap, &compMap};
        for (auto& [dst, src] : pairs) {
            const ComponentType& type = registry_.Require(src->TypeName());
            for (auto& f : type.fields)
                f.copy(*dst, *src, ctx);
        }
    } catch (...) {
        // A type missing from the registry: the half-made copy goes, the error goes on.
        if (objects_.size() > before) Destroy(*objects_[before]);
        throw;
    }
    GameObject& root = *made;
    // Linked last, so a failed copy never shows up under the parent, and copying an object beneath
    // itself does not walk into the new copy.
    if (parent) {
        root.parent_ = parent;
        parent->children_.push_back(&root);
    }
    return root;
}

void World::Destroy(GameObject& object, float delay) {
    if (!object.alive_ || object.isTemplate_) return;
    // A delayed request marks nothing as pending, so an immediate Destroy can still come first.
    if (delay > 0) {
        delayed_.push_back({object.GetHandle(), delay, time_.frameCount});
        return;
    }
    if (object.destroyPending_) return;
    // The whole subtree is marked but only its top is queued, since DestroyNow takes the
    // descendants along. If a child was queued earlier by itself, both entries stay and the alive_
    // check skips whichever is already gone.
    std::vector<GameObject*> stack{&object};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        o->destroyPending_ = true;
        for (GameObject* ch : o->children_)
            stack.push_back(ch);
    }
    destroyQueue_.push_back(object.GetHandle());
}

void World::RemoveComponent(Component& component) {
    if (component.removed_ || component.pendingRemove_) return;
    component.pendingRemove_ = true;
    removeQueue_.push_back(component.weak_from_this());
}

void World::DestroyNow(GameObject& root) {
    if (!root.alive_) return;
    if (root.hierarchyActive_) root.Activate(false);
    // Collect the subtree, parents first.
    std::vector<GameObject*> all{&root};
    for (size_t i = 0; i < all.size(); ++i)
        for (GameObject* ch : all[i]->children_)
            all.push_back(ch);
    for (GameObject* o : all)
        for (size_t i = 0; i < o->components_.size(); ++i) {
            // This reference keeps the component alive through its own OnDestroy, even if the
            // callback changes the list.
            auto c = o->components_[i];
            StopSequences(c.get());
            if (c->awoken_ && !c->removed_) Invoke(*c, "OnDestroy", [&] { c->OnDestroy(); });
        }
    // Collected again: OnDisable and OnDestroy may have made or moved children.
    all.assign(1, &root);
    for (size_t i = 0; i < all.size(); ++i)
        for (GameObject* ch : all[i]->children_)
            all.push_back(ch);
    if (root.parent_) std::erase(root.parent_->children_, &root);
    root.parent_ = nullptr;
    for (GameObject* o : all) {
        o->alive_ = false;
        for (auto& c : o->components_) {
            c->removed_ = true;
            Relist(*c);
            // Stopped a second time because OnDestroy may have started new sequences.
            StopSequences(c.get());
        }
    }
    // Break the component-object cycles; memory goes once nobody holds a reference.
    std::vector<std::shared_ptr<GameObject>> keep;
    for (GameObject* o : all) {
        // Holds each object until the function ends, as resetting objectKeep_ below may drop the
        // last other reference.
        keep.push_back(o->shared_from_this());
        auto comps = std::move(o->components_);
        o->components_.clear();
        for (auto& c : comps)
            c->objectKeep_.reset();
        o->children_.clear();
    }
    destroyedUnswept_ = true;
}

void World::SweepDestroyed() {
    // Skips the scan when nothing was destroyed since the last sweep.
    if (!std::exchange(destroyedUnswept_, false)) return;
    std::erase_if(objects_, [](const std::shared_ptr<GameObject>& o) { return !o->alive_; });
}

}  // namespace engine
