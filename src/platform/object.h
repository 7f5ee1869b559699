// Scene objects and the behaviour base class.
//
// Entry points of a Component, in the order the engine calls them:
//   Awake        once, at the object's first activation (also for objects shown later)
//   OnEnable     at every activation of object and component, also right after Awake
//   Start        once, before the component's first Update (frame step 2)
//   FixedUpdate  every physics step;  Update  every frame
//   OnDisable    at every deactivation, also at destruction
//   OnDestroy    when the component or its object is removed (only if Awake ran)
//   OnSceneLoaded(index) after a scene load, on every active enabled component
//   contact entries (trigger / collision begin, stay, end), dispatched after each physics step
// An exception escaping an entry point is caught by the engine, logged with the component type
// and object name, and ends only that call.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "platform/handle.h"
#include "platform/math.h"
#include "platform/pool.h"
#include "platform/sequence.h"

namespace engine {

class World;
class Collider;
class Component;
class GameObject;

// Told (through World::SetTransformWatcher) when a watched object changes its transform,
// parent or layer: the physics watches the objects that hold its records and their parents,
// instead of reading every one of them at every step.
class TransformWatcher {
  public:
    virtual void ObjectChanged(GameObject& object) = 0;

  protected:
    ~TransformWatcher() = default;
};

// Gives a component type its registered name and tells the world which of the per-frame and
// per-step entries it has (only those are called). Put it in the public section of every
// component.
#define ENGINE_COMPONENT(Type)                             \
    static constexpr const char* kTypeName = #Type;        \
    const char* TypeName() const override {                \
        return kTypeName;                                  \
    }                                                      \
    unsigned EntryPoints() const override {                \
        return ::engine::Component::EntryPointsOf<Type>(); \
    }

class Component : public std::enable_shared_from_this<Component> {
  public:
    virtual ~Component() = default;
    virtual const char* TypeName() const = 0;

    // Entry points a type declares itself (or inherits from a class below Component): only
    // those are called every frame, step and contact.
    static constexpr unsigned kUpdate = 1, kFixedUpdate = 2, kTriggerEnter = 4, kTriggerStay = 8,
                              kTriggerExit = 16, kCollisionEnter = 32, kCollisionStay = 64,
                              kCollisionExit = 128, kEveryEntry = 255;
    template <class T>
    static constexpr unsigned EntryPointsOf() {
        using Plain = void (Component::*)();
        using Contact = void (Component::*)(Collider&);
        auto has = [](bool inherited, unsigned bit) { return inherited ? 0u : bit; };
        return has(std::is_same_v<decltype(&T::Update), Plain>, kUpdate) |
               has(std::is_same_v<decltype(&T::FixedUpdate), Plain>, kFixedUpdate) |
               has(std::is_same_v<decltype(&T::OnTriggerEnter), Contact>, kTriggerEnter) |
               has(std::is_same_v<decltype(&T::OnTriggerStay), Contact>, kTriggerStay) |
               has(std::is_same_v<decltype(&T::OnTriggerExit), Contact>, kTriggerExit) |
               has(std::is_same_v<decltype(&T::OnCollisionEnter), Contact>, kCollisionEnter) |
               has(std::is_same_v<decltype(&T::OnCollisionStay), Contact>, kCollisionStay) |
               has(std::is_same_v<decltype(&T::OnCollisionExit), Contact>, kCollisionExit);
    }
    // Whether this component has one of those entries (every one before it is attached).
    bool HasEntry(unsigned entry) const { return (entryPoints_ & entry) != 0; }
    // Without ENGINE_COMPONENT: assume every entry.
    virtual unsigned EntryPoints() const { return kEveryEntry; }

    GameObject& Object() const { return *object_; }
    World& GetWorld() const;
    std::string_view Name() const;

    // Switched off: no Update/FixedUpdate/contacts; its sequences go on.
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool on);
    // Enabled and its object active in the hierarchy.
    bool IsActiveAndEnabled() const;
    bool Removed() const { return removed_; }

    SeqRef StartCoroutine(Seq seq);
    void StopAllCoroutines();
    void StopCoroutine(const SeqRef& seq);

    virtual void Awake() {}
    virtual void OnEnable() {}
    virtual void Start() {}
    virtual void Update() {}
    virtual void FixedUpdate() {}
    virtual void OnDisable() {}
    virtual void OnDestroy() {}
    virtual void OnSceneLoaded(int /*sceneIndex*/) {}
    virtual void OnTriggerEnter(Collider& /*other*/) {}
    virtual void OnTriggerStay(Collider& /*other*/) {}
    virtual void OnTriggerExit(Collider& /*other*/) {}
    virtual void OnCollisionEnter(Collider& /*other*/) {}
    virtual void OnCollisionStay(Collider& /*other*/) {}
    virtual void OnCollisionExit(Collider& /*other*/) {}

  private:
    friend class GameObject;
    friend class World;
    GameObject* object_ = nullptr;
    std::shared_ptr<GameObject> objectKeep_;  // cycle broken when the object is removed
    // Sequences started on this component; made at the first (most components start none,
    // and a pass over many components streams fewer bytes).
    std::unique_ptr<std::vector<std::weak_ptr<SeqState>>> hosted_;
    bool enabled_ = true;
    bool awoken_ = false;
    bool started_ = false;
    bool startQueued_ = false;
    bool removed_ = false;
    bool pendingRemove_ = false;
    // The world's lists of live components this one is in (world.h). Packed with the flags:
    // a pass over many components streams fewer bytes.
    bool inUpdates_ = false, inFixedUpdates_ = false;
    unsigned entryPoints_ = kEveryEntry;
    unsigned trackedKnown_ = 0;
    unsigned long long attachOrder_ = 0, objectOrder_ = 0;
    unsigned long long trackedMask_ = 0, trackedIn_ = 0;
};

class GameObject : public std::enable_shared_from_this<GameObject> {
  public:
    GameObject(World& world, std::string name);
    ~GameObject();
    GameObject(const GameObject&) = delete;
    GameObject& operator=(const GameObject&) = delete;

    World& GetWorld() const { return *world_; }
    const std::string& Name() const { return name_; }
    void SetName(std::string n) { name_ = std::move(n); }
    const std::string& Tag() const { return tag_; }
    void SetTag(std::string t) { tag_ = std::move(t); }
    bool CompareTag(std::string_view t) const { return tag_ == t; }
    int Layer() const { return layer_; }
    void SetLayer(int l) {
        layer_ = l;
        Changed();
    }

    bool ActiveSelf() const { return activeSelf_; }
    bool ActiveInHierarchy() const;
    void SetActive(bool on);

    // False once the object was removed at the end of a frame (or is a stored template).
    bool Alive() const { return alive_; }
    // Destroy was requested: lookups by name and tag pass it over; it stays alive (handles
    // valid, entries running) until the end of that frame.
    bool DestroyPending() const { return destroyPending_; }
    bool IsTemplate() const { return isTemplate_; }
    // Entry points that a component of it has or had: none of its components has any other.
    unsigned EntryMask() const { return entryMask_; }

    // Transform. Positions are world coordinates unless named Local.
    Vec3 LocalPosition() const { return localPos_; }
    void SetLocalPosition(Vec3 p) {
        localPos_ = p;
        Changed();
    }
    float LocalRotation() const { return localRot_; }
    void SetLocalRotation(float deg) {
        localRot_ = deg;
        Changed();
    }
    Vec2 LocalScale() const { return localScale_; }
    void SetLocalScale(Vec2 s) {
        localScale_ = s;
        Changed();
    }
    Vec3 Position() const;
    void SetPosition(Vec3 p);
    void SetPosition(Vec2 p) { SetPosition(Vec3{p, Position().z}); }
    float Rotation() const;
    void SetRotation(float deg);
    Vec2 LossyScale() const;
    Vec2 TransformPoint(Vec2 local) const;
    Vec2 InverseTransformPoint(Vec2 world) const;

    GameObject* Parent() const { return parent_; }
    const std::vector<GameObject*>& Children() const { return children_; }
    void SetParent(GameObject* parent, bool keepWorldPosition = true);
    GameObject& Root();
    // Child by path "a/b/c" below this object (any activity); null when absent.
    GameObject* FindChild(std::string_view path) const;
    // "Root/child/grandchild".
    std::string Path() const;

    // Objects kept across scene loads (applies to the root).
    void DontDestroyOnLoad();
    bool SurvivesLoads() const;

    template <class T>
    T& AddComponent() {
        auto c = pool::MakeShared<T>();
        T& ref = *c;
        AttachComponent(std::move(c));
        return ref;
    }
    // Runs Awake/OnEnable at once when the object is active and not being built.
    void AttachComponent(std::shared_ptr<Component> c);

    template <class T>
    T* GetComponent() const {
        for (auto& c : components_)
            if (!c->removed_)
                if (auto* t = dynamic_cast<T*>(c.get())) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (auto& c : components_)
            if (!c->removed_)
                if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const {
        if (auto* t = GetComponent<T>()) return t;
        for (auto* ch : children_)
            if (includeInactive || ch->ActiveSelf())
                if (auto* t = ch->GetComponentInChildren<T>(includeInactive)) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const {
        std::vector<T*> out = GetComponents<T>();
        for (auto* ch : children_)
            if (includeInactive || ch->ActiveSelf())
                for (auto* t : ch->GetComponentsInChildren<T>(includeInactive))
                    out.push_back(t);
        return out;
    }
    template <class T>
    T* GetComponentInParent() const {
        for (const GameObject* o = this; o; o = o->parent_)
            if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    // Throws engine::Error naming the type and the object when absent.
    template <class T>
    T& RequireComponent() const {
        if (auto* t = GetComponent<T>()) return *t;
        throw Error(std::string("object '") + name_ + "' has no component " + T::kTypeName);
    }
    const std::vector<std::shared_ptr<Component>>& Components() const { return components_; }

    ObjectHandle GetHandle() { return ObjectHandle(shared_from_this()); }
    unsigned long long Order() const { return order_; }

    // Watches held on this object and below it (see TransformWatcher); `delta` is added here
    // and to every parent. Changes of a watched object go to the world's watcher.
    void AddWatches(int delta);
    unsigned Watches() const { return watches_; }
    // The watcher's own note on this object (it owns what this points to).
    void* WatchNote() const { return watchNote_; }
    void SetWatchNote(void* note) { watchNote_ = note; }

  private:
    friend class World;
    friend class Component;
    void Changed() {
        if (watches_) NotifyWatcher();
    }
    void NotifyWatcher();
    void Activate(bool on);  // hierarchy activation walk
    void MarkActive(std::vector<GameObject*>& shown);
    void RunEnableEntries();
    World* world_;
    std::string name_;
    std::string tag_ = "Untagged";
    int layer_ = 0;
    bool activeSelf_ = true;
    bool alive_ = true;
    bool destroyPending_ = false;
    bool isTemplate_ = false;
    bool building_ = false;  // created but entries not run yet (scene load, template copy)
    bool surviveLoads_ = false;
    bool hierarchyActive_ = false;  // last propagated state
    unsigned entryMask_ = 0;
    unsigned watches_ = 0;
    unsigned long long order_ = 0;
    Vec3 localPos_{};
    float localRot_ = 0;
    Vec2 localScale_{1, 1};
    GameObject* parent_ = nullptr;
    void* watchNote_ = nullptr;
    std::vector<GameObject*> children_;
    std::vector<std::shared_ptr<Component>> components_;
};

inline bool IsAlive(const GameObject& object) {
    return object.Alive();
}

template <class T>
bool Handle<T>::Valid() const {
    auto p = ptr_.lock();
    if (!p) return false;
    if constexpr (std::is_same_v<T, GameObject>) {
        return p->Alive();
    } else {
        return !p->Removed() && p->Object().Alive();
    }
}

template <class T>
Handle<T>::Handle(T* raw) {
    if (!raw) return;
    if constexpr (std::is_same_v<T, GameObject>) {
        ptr_ = raw->shared_from_this();
    } else {
        ptr_ = std::static_pointer_cast<T>(
            std::shared_ptr<Component>(static_cast<Component*>(raw)->shared_from_this()));
    }
}

}  // namespace engine
