// The world: all scene objects, the frame loop, time, sequences, services and scene loading.
//
// One frame (World::Frame):
//   1. services poll input (edges per frame)         5. sequences resume (start order)
//   2. Start of components that have not had it      6. services animate
//   3. physics steps: FixedUpdate, service step      7. services draw (skipped headless)
//      (contacts dispatched after it), then
//      sequences waiting for the physics step        8. deferred destroys, then a requested
//   4. Update                                            scene load and OnSceneLoaded
#pragma once

#include <functional>
#include <limits>
#include <memory>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <typeindex>
#include <typeinfo>
#include <unordered_map>
#include <vector>

#include "platform/component_list.h"
#include "platform/object.h"
#include "platform/registry.h"

namespace engine {

// Accumulated times reach a wait's or an event's time when within this of it.
inline constexpr double kTimeEpsilon = 1e-6;

struct TimeState {
    double deltaTime = 0;          // scaled, capped frame time of this frame
    double unscaledDeltaTime = 0;  // real frame time
    double time = 0;               // accumulated scaled time
    double realTime = 0;           // accumulated real time
    double timeScale = 1;          // global, survives scene loads
    double fixedDeltaTime = 0.02;  // physics step (game seconds)
    double maximumDeltaTime = 1.0 / 3.0;
    int targetFrameRate = 60;  // a window's frames start 1 / rate apart on the steady clock
    long long frameCount = 0;
    long long physicsStepCount = 0;
    // Part of a physics step accumulated since the last one (0 to 1): how far drawing is
    // between the last two steps (drawn_motion.h).
    double stepFraction = 0;
    bool inFixedStep = false;  // in a physics step: its entries, contacts and woken sequences
};

// An engine service hooks into the frame. Registered services run in registration order.
// An exception escaping a hook is logged with the service and the hook; the frame goes on.
class Service {
  public:
    virtual ~Service() = default;
    virtual void PollInput(World&) {}
    // One fixed step: simulate dt seconds and dispatch the recorded contacts.
    virtual void PhysicsStep(World&, double /*dt*/) {}
    virtual void Animate(World&, double /*dt*/) {}
    virtual void Draw(World&) {}
    // Before a scene's objects are removed and after the new scene is built.
    virtual void BeforeSceneLoad(World&) {}
    virtual void AfterSceneLoad(World&, int /*sceneIndex*/) {}
};

struct WorldOptions {
    bool headless = true;
    // Real frame time used per frame when headless (or when the window loop is not pacing).
    double fixedFrameTime = 1.0 / 60.0;
    // Root of the asset folder (unless told: beside the executable, else the source tree).
    std::string assetRoot;
};

class World {
  public:
    explicit World(WorldOptions options = {});
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    // The world that runs now (the latest constructed that is still alive).
    static World* Current();
    static World& Get();

    const WorldOptions& Options() const { return options_; }
    bool Headless() const { return options_.headless; }
    const std::string& AssetRoot() const { return options_.assetRoot; }
    std::string AssetPath(std::string_view relative) const;
    // A name from level data that may become a path under the asset root: not empty, not
    // absolute, no ".." and no backslash or NUL.
    static bool SafeAssetName(std::string_view name);

    // Objects. New objects are active and last in the lookup order.
    GameObject& CreateObject(std::string name, GameObject* parent = nullptr);
    // Created inactive-to-entries: components may be added and fields set; then Activate().
    GameObject& CreateObjectDeferred(std::string name, GameObject* parent = nullptr);
    // Runs the created/enabled entries of a deferred tree (parents before children).
    void FinishBuilding(GameObject& root);
    // The same for several trees at once (a scene file): all are findable before any entry.
    void FinishBuilding(std::span<GameObject* const> roots);

    // Lookups over active objects in scene-file order, then creation order. Lookups by name
    // and tag skip objects whose destroy is pending (handles to them stay valid until the
    // frame's end); lookups by type still see them.
    GameObject* Find(std::string_view name) const;
    GameObject* FindWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAllWithTag(std::string_view tag) const;
    std::vector<GameObject*> FindAll(std::string_view name) const;
    template <class T>
    T* FindObjectOfType() const {
        for (auto& o : objects_)
            if (o->Alive() && o->ActiveInHierarchy())
                if (auto* t = o->GetComponent<T>()) return t;
        return nullptr;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType() const {
        std::vector<T*> out;
        for (auto& o : objects_)
            if (o->Alive() && o->ActiveInHierarchy())
                for (auto* t : o->GetComponents<T>())
                    out.push_back(t);
        return out;
    }
    // Components of type T on active objects (not removed), in lookup order, kept up to date
    // as objects show and hide and components come and go: a pass over them scans nothing
    // else. The first call for a type lists what is there.
    template <class T>
    ComponentList& Live() {
        return LiveOf(typeid(T),
                      [](const Component& c) { return dynamic_cast<const T*>(&c) != nullptr; });
    }
    // Every object in order, including inactive ones (not templates).
    const std::vector<std::shared_ptr<GameObject>>& AllObjects() const { return objects_; }

    // Deep copy of a template (or of any object) at a position; its Awake/OnEnable run inside
    // this call. The copy is a root unless a parent is given.
    GameObject& Instantiate(const GameObject& source, Vec3 position, float rotation = 0,
                            GameObject* parent = nullptr);
    GameObject& Instantiate(const GameObject& source, Vec2 position, float rotation = 0,
                            GameObject* parent = nullptr) {
        return Instantiate(source, Vec3{position, source.LocalPosition().z}, rotation, parent);
    }
    // The same copy with no entries run yet (level loading finishes the whole file first).
    GameObject& CopyDeferred(const GameObject& source, GameObject* parent);
    // Removed at the end of this frame (or of the frame in which delay game seconds have
    // passed, counted like a game-time wait started at the call). Children go with it.
    void Destroy(GameObject& object, float delay = 0);
    // Removed at the end of this frame: OnDisable, OnDestroy, its sequences stop.
    void RemoveComponent(Component& component);

    // Frame loop.
    void Frame();
    void Frames(int n) {
        for (int i = 0; i < n; ++i)
            Frame();
    }
    TimeState& Time() { return time_; }
    const TimeState& Time() const { return time_; }
    // Overrides the real frame time of the next frames (window loop measures it).
    void SetRealFrameTime(double seconds) { realFrameTime_ = seconds; }

    // Scenes. The load happens at the end of the current frame. A scene that fails to build
    // while another was playing is logged and replaced by the title (scene 0); the first scene
    // of a run just fails.
    using SceneBuilder = std::function<bool(World&, int sceneIndex)>;
    void SetSceneBuilder(SceneBuilder builder) { sceneBuilder_ = std::move(builder); }
    void LoadScene(int sceneIndex);
    // Loads at once (start-up, tests); returns false when the builder failed. Asked inside a
    // frame (from an entry point), it logs and loads at the frame's end instead, returning false.
    bool LoadSceneNow(int sceneIndex);
    int ActiveScene() const { return activeScene_; }
    bool SceneLoadPending() const { return pendingScene_ >= 0; }

    // Component types known to this world (loading and copying objects).
    ComponentRegistry& Registry() { return registry_; }
    const ComponentRegistry& Registry() const { return registry_; }

    // Stored templates by name; a missing one is asked of the template loader once.
    using TemplateLoader = std::function<std::shared_ptr<GameObject>(World&, std::string_view)>;
    void SetTemplateLoader(TemplateLoader loader) { templateLoader_ = std::move(loader); }
    // A template asked for while it is being loaded (a reference back to itself) is nullptr.
    GameObject* GetTemplate(std::string_view name);
    bool TemplateLoading(std::string_view name) const { return templatesLoading_.count(name) > 0; }
    // Runs `then` once the template that is being loaded is stored (with nullptr when its load
    // fails); for references that cannot resolve before that.
    void WhenTemplateStored(std::string name, std::function<void(GameObject*)> then);
    // Makes an empty stored template object (never active, never found by lookups).
    std::shared_ptr<GameObject> CreateTemplateObject(std::string name, GameObject* parent);
    void AddTemplate(const std::string& name, std::shared_ptr<GameObject> root);

    // Layers by name (index 0 is "Default").
    int LayerIndex(std::string_view name) const;
    const std::vector<std::string>& LayerNames() const { return layers_; }
    void SetLayerNames(std::vector<std::string> names) { layers_ = std::move(names); }

    // The one watcher of transform, parent and layer changes (object.h); null: none.
    void SetTransformWatcher(TransformWatcher* watcher) { transformWatcher_ = watcher; }
    TransformWatcher* GetTransformWatcher() const { return transformWatcher_; }

    // Services, looked up by type.
    template <class S>
    S& AddService(std::unique_ptr<S> s) {
        S& ref = *s;
        serviceIndex_[std::type_index(typeid(S))] = s.get();
        services_.push_back(std::move(s));
        return ref;
    }
    template <class S>
    S* GetService() const {
        auto it = serviceIndex_.find(std::type_index(typeid(S)));
        return it == serviceIndex_.end() ? nullptr : static_cast<S*>(it->second);
    }

    // Runs fn, catching and logging any exception with the component type and object name.
    template <class F>
    void Invoke(Component& c, const char* entry, F&& fn);

    // Sequence scheduler (used by Component and the awaitables).
    SeqRef StartSequence(Component& host, Seq seq);
    void StopSequences(const Component* host);
    void StopSequence(const std::shared_ptr<SeqState>& s);
    SeqState* RunningSequence() const { return detail::g_running; }
    // Sequences started and not yet ended or stopped.
    size_t SequenceCount() const { return sequences_.size() - endedSequences_; }
    // Used by the awaitables: the running sequence waits (the scheduler queues it).
    void Wait(SeqState& s, WaitKind kind, float seconds);

    // Requested by the application: the window loop and the executable read it.
    void Quit() { quitRequested_ = true; }
    bool QuitRequested() const { return quitRequested_; }

    static void LogError(const Component& c, const char* entry, const char* what);

  private:
    friend class GameObject;
    friend class Component;
    void Register(GameObject& o);
    static bool Findable(const GameObject& o);
    void ActivateComponent(Component& c);
    void DeactivateComponent(Component& c);
    void QueueStart(Component& c);
    void RunStarts();
    void RunFixedUpdates();
    void RunUpdates();
    // A component's place in the lists of live components, after a change of its state.
    void Listed(Component& c);
    void Relist(Component& c);
    ComponentList& LiveOf(std::type_index type, bool (*is)(const Component&));
    void ResumeSequences(bool physicsStep);
    void Resume(SeqState& s);
    void Step(SeqState& s);       // resumes one that may run: checked by the caller
    void Queue(SeqState& s);      // queues the wait noted on it
    void AfterStep(SeqState& s);  // the step ended the sequence or it was stopped in it
    void FinishSequence(SeqState& s);
    void Ended(SeqState& s);
    void DropEndedSequences();
    void EndOfFrame();
    // Destroys the object and its subtree at once; they leave objects_ at the next sweep, so
    // destroying many costs one pass over the world, not one each.
    void DestroyNow(GameObject& o);
    void SweepDestroyed();
    void DoSceneLoad(int index);
    GameObject& CopyTree(const GameObject& src, GameObject* parent,
                         std::unordered_map<const GameObject*, GameObject*>& objMap,
                         std::unordered_map<const Component*, Component*>& compMap,
                         std::vector<std::pair<Component*, const Component*>>& pairs);

    WorldOptions options_;
    TimeState time_;
    double realFrameTime_ = -1;
    double physicsAccumulator_ = 0;
    std::vector<std::shared_ptr<GameObject>> objects_;
    unsigned long long nextOrder_ = 1;
    unsigned long long nextAttach_ = 1;
    // Started, enabled components on active objects that have the entry.
    ComponentList updates_, fixedUpdates_;
    struct Tracked {
        std::type_index type;
        bool (*is)(const Component&);
        ComponentList list;
    };
    std::vector<std::unique_ptr<Tracked>> tracked_;
    std::vector<std::weak_ptr<Component>> startQueue_;
    struct DelayedDestroy {
        ObjectHandle object;
        double remaining;
        long long frame;  // frameCount at the call
    };
    std::vector<DelayedDestroy> delayed_;
    std::vector<ObjectHandle> destroyQueue_;
    std::vector<std::weak_ptr<Component>> removeQueue_;
    std::vector<std::shared_ptr<SeqState>> sequences_;  // owns them, in start order
    size_t endedSequences_ = 0;                         // finished or stopped, still held
    // The scheduler touches a sequence only when its wait can end: frame and physics-step
    // waits in lists, timed waits in heaps of groups by the clock reading at which they end.
    // Entries of a wait that is over (the sequence resumed, ended or waits for something
    // else) are stale and skipped.
    // 16 bytes: sorting by start order reads the sequences, but most passes need no sort (a
    // group is in order as it was joined), and the pass reads each sequence anyway.
    struct Ready {
        SeqState* s;
        unsigned long long waitId;
    };
    struct Queued {
        Ready r;
        long long waitFrame;  // of that wait: no need to look at the sequence to know it
    };
    // Timed waits begun in one frame at one clock reading with one length, in the order they
    // began (those a pass resumes and that wait alike share one): whether they are over is
    // asked once for the group.
    struct Due {
        double at;  // the reading by which they are over, less the tolerance
        double since;
        float seconds = 0;
        bool sorted = true;  // in start order
        long long frame = 0;
        unsigned long long lastOrder = 0;  // of the last wait that joined
        std::vector<Ready> waits;
    };
    struct TimedQueue {
        std::vector<Due> pool;
        std::vector<size_t> heap, unused;  // heap of pool indices, earliest on top
        // The group made last in this frame, while queued, and its length (NaN: none): a
        // wait of that length in the same frame joins it.
        Due* lastGroup = nullptr;
        float lastSeconds = std::numeric_limits<float>::quiet_NaN();
        void Join(SeqState* s, unsigned long long waitId, unsigned long long order);
        void NewFrame();
        void Push(double since, float seconds, long long frame, SeqState* s,
                  unsigned long long waitId, unsigned long long order);
        void PushNew(double since, float seconds, long long frame, SeqState* s,
                     unsigned long long waitId, unsigned long long order);
        bool DueBy(double clock) const;
        Due& Top() { return pool[heap.front()]; }
        size_t Pop();            // takes the earliest out of the heap; its pool index
        void Requeue(size_t i);  // back into the heap as it is
        void Release(size_t i);  // emptied, for reuse
        template <class Pred>
        void EraseIf(Pred&& drop);
    };
    static bool EarlierStart(const Ready& a, const Ready& b);
    static bool LaterStart(const Ready& a, const Ready& b);
    std::vector<Queued> nextFrame_, nextStep_;
    TimedQueue gameTimed_, realTimed_;
    std::vector<Ready> ready_, readyLate_;  // scratch of a pass; stops during it
    std::vector<size_t> notYet_;
    double gameClock_ = 0, realClock_ = 0;
    unsigned long long nextSequence_ = 1;
    bool inResumePass_ = false;
    unsigned long long passAt_ = 0, passEnd_ = 0;  // sequence order the pass is at; its end
    std::vector<std::unique_ptr<Service>> services_;
    std::unordered_map<std::type_index, Service*> serviceIndex_;
    SceneBuilder sceneBuilder_;
    ComponentRegistry registry_;
    TemplateLoader templateLoader_;
    std::map<std::string, std::shared_ptr<GameObject>, std::less<>> templates_;
    std::set<std::string, std::less<>> templatesLoading_;
    std::vector<std::pair<std::string, std::function<void(GameObject*)>>> templateWaiters_;
    std::vector<std::shared_ptr<GameObject>> templateObjects_;
    int activeScene_ = -1;
    int pendingScene_ = -1;
    std::vector<std::string> layers_{"Default"};
    bool quitRequested_ = false;
    bool inFrame_ = false;
    bool destroyedUnswept_ = false;  // objects_ holds destroyed objects
    TransformWatcher* transformWatcher_ = nullptr;
    World* previous_ = nullptr;
};

template <class F>
void World::Invoke(Component& c, const char* entry, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        LogError(c, entry, e.what());
    } catch (...) {
        LogError(c, entry, "unknown error");
    }
}

}  // namespace engine
