#include "platform/world.h"

#include <cxxabi.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <typeinfo>
#include <utility>

#include "platform/asset_root.h"
#include "platform/log.h"

namespace engine {
namespace {
World* g_current = nullptr;
// About as many sequences as the core's caches hold with their frames and hosts.
constexpr size_t kCachedSequences = 2048;

std::string TypeNameOf(const Service& s) {
    const char* raw = typeid(s).name();
    int status = 0;
    // The demangler allocates its result with malloc, hence std::free. On failure the raw name is
    // used, and freeing null does nothing.
    char* nice = abi::__cxa_demangle(raw, nullptr, nullptr, &status);
    std::string out = status == 0 && nice ? nice : raw;
    std::free(nice);
    return out;
}

// A service hook that throws is logged and ends only that hook; the frame goes on.
template <class F>
void RunHook(Service& s, const char* hook, F&& fn) {
    try {
        fn();
    } catch (const std::exception& e) {
        Log::Line("Error in ", TypeNameOf(s), ".", hook, ": ", e.what());
    } catch (...) {
        Log::Line("Error in ", TypeNameOf(s), ".", hook, ": unknown error");
    }
}
}  // namespace

World::World(WorldOptions options) : options_(std::move(options)) {
    if (options_.assetRoot.empty()) options_.assetRoot = DefaultAssetRoot();
    previous_ = g_current;
    g_current = this;
}

World::~World() {
    updates_.Clear();
    fixedUpdates_.Clear();
    tracked_.clear();
    // Frames first: their locals may hold handles; no entry points run at teardown.
    for (auto& s : sequences_) {
        s->stopped = true;
        if (s->handle && !s->running) {
            s->handle.destroy();
            s->handle = nullptr;
        }
    }
    sequences_.clear();
    auto unlink = [](std::vector<std::shared_ptr<GameObject>>& list) {
        for (auto& o : list) {
            o->alive_ = false;
            for (auto& c : o->components_)
                c->removed_ = true;
        }
        for (auto& o : list) {
            o->children_.clear();
            o->parent_ = nullptr;
            auto comps = std::move(o->components_);
            o->components_.clear();
            comps.clear();
        }
        list.clear();
    };
    unlink(objects_);
    unlink(templateObjects_);
    templates_.clear();
    templateWaiters_.clear();
    services_.clear();
    if (g_current == this) g_current = previous_;
}

World* World::Current() {
    return g_current;
}
World& World::Get() {
    if (!g_current) throw Error("no world is running");
    return *g_current;
}

std::string World::AssetPath(std::string_view relative) const {
    return options_.assetRoot + "/" + std::string(relative);
}

bool World::SafeAssetName(std::string_view name) {
    return !name.empty() && name.front() != '/' && name.find("..") == std::string_view::npos &&
           name.find('\\') == std::string_view::npos && name.find('\0') == std::string_view::npos;
}

void World::LogError(const Component& c, const char* entry, const char* what) {
    std::string obj = c.object_ ? c.object_->Name() : std::string("?");
    Log::Line("Error in ", c.TypeName(), ".", entry, " on '", obj, "': ", what);
}

// ---- objects ----

void World::Register(GameObject& o) {
    // The creation number is the first part of the key by which Relist places components in the
    // lists.
    o.order_ = nextOrder_++;
}

// Makes an object that is listed and linked to its parent but not yet active. The caller can add
// components, children and field values, and must then call FinishBuilding to activate it.
// objects_ owns the object; the parent's children_ holds a plain pointer.
GameObject& World::CreateObjectDeferred(std::string name, GameObject* parent) {
    auto o = pool::MakeShared<GameObject>(*this, std::move(name));
    o->building_ = true;
    Register(*o);
    objects_.push_back(o);
    if (parent) {
        o->parent_ = parent;
        parent->children_.push_back(o.get());
    }
    return *o;
}

GameObject& World::CreateObject(std::string name, GameObject* parent) {
    GameObject& o = CreateObjectDeferred(std::move(name), parent);
    FinishBuilding(o);
    return o;
}

void World::FinishBuilding(GameObject& root) {
    GameObject* roots[] = {&root};
    FinishBuilding(roots);
}

// Works in three passes over all the roots: clear building_ in the whole trees, mark what is to be
// shown as active, then run the enable entries.
void World::FinishBuilding(std::span<GameObject* const> roots) {
    for (GameObject* root : roots) {
        std::vector<GameObject*> stack{root};
        while (!stack.empty()) {
            GameObject* o = stack.back();
            stack.pop_back();
            o->building_ = false;
            for (GameObject* ch : o->children_)
                stack.push_back(ch);
        }
    }
    // Every tree is marked active before any entry runs: they find each other from Awake.
    std::vector<GameObject*> shown;
    for (GameObject* root : roots) {
        // A root that is already active is skipped, so a second call does not run its entries
        // again.
        if (!root->alive_ || root->isTemplate_ || root->hierarchyActive_) continue;
        // A root below a hidden parent stays inactive even if its own activeSelf_ is set.
        if (root->activeSelf_ && (!root->parent_ || root->parent_->hierarchyActive_))
            root->MarkActive(shown);
    }
    // Checked again for each object, because the entries of an earlier one may have hidden it.
    for (GameObject* o : shown)
        if (o->alive_ && o->hierarchyActive_) o->RunEnableEntries();
}

// Lookups by name and tag pass over objects whose destroy is pending: a service replaced by a
// newer copy must not be handed to the objects made in the same frame.
bool World::Findable(const GameObject& o) {
    return o.alive_ && !o.destroyPending_ && o.hierarchyActive_;
}

GameObject* World::Find(std::string_view name) const {
    for (auto& o : objects_)
        if (o->name_ == name && Findable(*o)) return o.get();
    return nullptr;
}

GameObject* World::FindWithTag(std::string_view tag) const {
    for (auto& o : objects_)
        if (o->tag_ == tag && Findable(*o)) return o.get();
    return nullptr;
}

std::vector<GameObject*> World::FindAllWithTag(std::string_view tag) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->tag_ == tag && Findable(*o)) out.push_back(o.get());
    return out;
}

std::vector<GameObject*> World::FindAll(std::string_view name) const {
    std::vector<GameObject*> out;
    for (auto& o : objects_)
        if (o->name_ == name && Findable(*o)) out.push_back(o.get());
    return out;
}

// ---- sequences ----

SeqRef World::StartSequence(Component& host, Seq seq) {
    if (seq.Empty()) return {};
    if (host.removed_ || !host.object_ || !host.object_->ActiveInHierarchy()) {
        Log::Line("Sequence not started: ", host.TypeName(), " on '",
                  host.object_ ? host.object_->Name() : std::string("?"), "' is not active");
        return {};  // the unstarted frame is destroyed with seq
    }
    auto s = pool::MakeShared<SeqState>();
    s->handle = seq.Release();
    s->links->hostRaw = &host;
    // Stored as text, so an error can be logged without touching the host.
    s->links->where = std::string(host.TypeName()) + " on '" + host.object_->Name() + "'";
    s->links->self = s;
    s->order = nextSequence_++;
    sequences_.push_back(s);
    if (!host.hosted_) host.hosted_ = std::make_unique<std::vector<std::weak_ptr<SeqState>>>();
    auto& hosted = *host.hosted_;
    // Ended entries are swept when the list holds 8, 16, 24 and so on, which spares a scan at each
    // start.
    if (hosted.size() >= 8 && hosted.size() % 8 == 0)
        std::erase_if(hosted, [](const std::weak_ptr<SeqState>& w) {
            auto p = w.lock();
            return !p || p->finished || p->stopped;
        });
    hosted.push_back(s);
    Resume(*s);
    return SeqRef(s);
}

void World::AfterStep(SeqState& s) {
    if (s.handle.done()) {
        if (auto error = std::exchange(s.links->error, nullptr)) {
            try {
                std::rethrow_exception(error);
            } catch (const std::exception& e) {
                Log::Line("Error in sequence of ", s.links->where, ": ", e.what());
            } catch (...) {
                Log::Line("Error in sequence of ", s.links->where, ": unknown error");
            }
        }
        FinishSequence(s);
    } else {
        s.handle.destroy();  // stopped from inside its own step: the step has run out now
        s.handle = nullptr;
    }
}

void World::Ended(SeqState& s) {
    ++endedSequences_;
    ++s.waitId;  // every queued entry of it is stale now
}

void World::FinishSequence(SeqState& s) {
    // A sequence stopped during its last step was already counted by StopSequence and must not be
    // counted twice.
    if (!s.stopped) Ended(s);
    s.finished = true;
    if (s.handle) {
        s.handle.destroy();
        s.handle = nullptr;
    }
    // Waiters resume in this same frame.
    auto waiters = std::move(s.links->waiters);
    s.links->waiters.clear();
    for (auto& w : waiters) {
        auto ws = w.lock();
        // A waiter goes on only if it is still waiting for this very sequence.
        if (ws && ws->wait == WaitKind::Sequence && ws->links->awaited.get() == &s) Resume(*ws);
    }
}

void World::StopSequence(const std::shared_ptr<SeqState>& s) {
    if (s->finished || s->stopped) return;
    Ended(*s);
    s->stopped = true;
    if (!s->running && s->handle) {
        s->handle.destroy();
        s->handle = nullptr;
    }
    // A waiter on a stopped sequence goes on at the next resume pass: this frame's if that
    // has not passed it yet.
    for (auto& w : s->links->waiters) {
        auto ws = w.lock();
        if (ws && ws->wait == WaitKind::Sequence && ws->links->awaited == s) {
            ws->links->awaited.reset();
            Wait(*ws, WaitKind::NextFrame, 0);
            nextFrame_.back().waitFrame = time_.frameCount - 1;
            if (inResumePass_ && ws->order > passAt_ && ws->order < passEnd_) {
                nextFrame_.pop_back();
                readyLate_.push_back({ws.get(), ws->waitId});
                std::push_heap(readyLate_.begin(), readyLate_.end(), LaterStart);
            }
        }
    }
    s->links->waiters.clear();
}

void World::StopSequences(const Component* host) {
    if (!host || !host->hosted_ || host->hosted_->empty()) return;
    auto& list = *const_cast<Component*>(host)->hosted_;
    // The list is moved out first, because destroying a coroutine frame runs the destructors of
    // its locals, which could change it.
    auto hosted = std::move(list);
    list.clear();
    for (auto& w : hosted)
        if (auto s = w.lock()) StopSequence(s);
}

bool World::EarlierStart(const Ready& a, const Ready& b) {
    return a.s->order < b.s->order;
}
bool World::LaterStart(const Ready& a, const Ready& b) {
    return a.s->order > b.s->order;
}

// The entry goes in as plain values: one built on the stack and copied (by reference or not)
// is read back in wider pieces than it was written, which stalls every wait.
inline void World::TimedQueue::Join(SeqState* s, unsigned long long waitId,
                                    unsigned long long order) {
    Due& d = *lastGroup;
    d.sorted = d.sorted && d.lastOrder < order;
    d.lastOrder = order;
    d.waits.emplace_back(s, waitId);
}

inline void World::TimedQueue::Push(double since, float seconds, long long frame, SeqState* s,
                                    unsigned long long waitId, unsigned long long order) {
    if (seconds == lastSeconds)
        Join(s, waitId, order);
    else
        PushNew(since, seconds, frame, s, waitId, order);
}

void World::TimedQueue::NewFrame() {
    lastSeconds = std::numeric_limits<float>::quiet_NaN();
    lastGroup = nullptr;
}

void World::TimedQueue::PushNew(double since, float seconds, long long frame, SeqState* s,
                                unsigned long long waitId, unsigned long long order) {
    size_t i;
    if (unused.empty()) {
        i = pool.size();
        pool.emplace_back();
    } else {
        i = unused.back();
        unused.pop_back();
    }
    Due& d = pool[i];
    // A wait of s seconds ends once the clock has gone on by s (less the tolerance).
    d.at = since + seconds - kTimeEpsilon;
    d.since = since;
    d.seconds = seconds;
    d.frame = frame;
    d.sorted = true;
    d.lastOrder = order;
    d.waits.clear();
    d.waits.emplace_back(s, waitId);
    Requeue(i);
    lastGroup = &d;
    lastSeconds = seconds;
}

void World::TimedQueue::Requeue(size_t i) {
    heap.push_back(i);
    std::push_heap(heap.begin(), heap.end(),
                   [this](size_t a, size_t b) { return pool[a].at > pool[b].at; });
}

bool World::TimedQueue::DueBy(double clock) const {
    return !heap.empty() && pool[heap.front()].at <= clock;
}

size_t World::TimedQueue::Pop() {
    std::pop_heap(heap.begin(), heap.end(),
                  [this](size_t a, size_t b) { return pool[a].at > pool[b].at; });
    const size_t i = heap.back();
    heap.pop_back();
    if (lastGroup == &pool[i]) NewFrame();
    return i;
}

void World::TimedQueue::Release(size_t i) {
    pool[i].waits.clear();
    unused.push_back(i);
}

// A slot may be left with no waits. It stays in the heap, whose order depends on the times alone,
// and is popped when due.
template <class Pred>
void World::TimedQueue::EraseIf(Pred&& drop) {
    for (size_t i : heap)
        std::erase_if(pool[i].waits, drop);
}

void World::Wait(SeqState& s, WaitKind kind, float seconds) {
    s.wait = kind;
    s.seconds = seconds;
    Queue(s);
}

void World::Queue(SeqState& s) {
    const WaitKind kind = s.wait;
    const float seconds = s.seconds;
    const unsigned long long id = ++s.waitId;
    const long long waitFrame = time_.frameCount;
    switch (kind) {
        case WaitKind::NextFrame:
            nextFrame_.push_back({{&s, id}, waitFrame});
            break;
        case WaitKind::PhysicsStep:
            nextStep_.push_back({{&s, id}, waitFrame});
            break;
        case WaitKind::GameTime:
        case WaitKind::RealTime: {
            // One that can never end (NaN, infinite) is never queued.
            s.since = kind == WaitKind::GameTime ? gameClock_ : realClock_;
            const double due = s.since + seconds - kTimeEpsilon;
            if (!(due < std::numeric_limits<double>::infinity())) break;
            (kind == WaitKind::GameTime ? gameTimed_ : realTimed_)
                .Push(s.since, seconds, waitFrame, &s, id, s.order);
            break;
        }
        default:
            break;
    }
}

void World::Resume(SeqState& s) {
    if (s.finished || s.stopped || !s.handle) return;
    if (s.wait == WaitKind::Sequence) s.links->awaited.reset();
    Step(s);
}

// The step notes its wait on the state (sequence.h); it is queued here, where the world that
// resumed it is known, once the step has suspended.
inline __attribute__((always_inline)) void World::Step(SeqState& s) {
    s.wait = WaitKind::None;
    s.running = true;
    SeqState* const outer = std::exchange(detail::g_running, &s);
    s.handle.resume();
    detail::g_running = outer;
    s.running = false;
    if (s.handle.done() || s.stopped) [[unlikely]] {
        AfterStep(s);
        return;
    }
    // Most waits join the group of the one before: same clock, same length, same frame.
    if (s.wait == WaitKind::GameTime && s.seconds == gameTimed_.lastSeconds) [[likely]] {
        s.since = gameClock_;
        gameTimed_.Join(&s, ++s.waitId, s.order);
        return;
    }
    Queue(s);
}

void World::ResumeSequences(bool physicsStep) {
    ready_.clear();
    const long long frame = time_.frameCount;
    bool sorted = true;
    // Waits begun in this frame end at the earliest in the next one.
    auto take = [&](std::vector<Queued>& list, WaitKind kind) {
        size_t keep = 0;
        for (const Queued& q : list) {
            const SeqState& s = *q.r.s;
            if (q.waitFrame < frame)
                ready_.push_back(q.r);  // stale ones are skipped when their turn comes
            else if (s.waitId == q.r.waitId && s.wait == kind && !s.running)
                list[keep++] = q;
        }
        list.resize(keep);
        sorted = std::is_sorted(ready_.begin(), ready_.end(), EarlierStart);
    };
    if (physicsStep) {
        take(nextStep_, WaitKind::PhysicsStep);
    } else {
        take(nextFrame_, WaitKind::NextFrame);
        auto due = [&](TimedQueue& queue, double clock) {
            notYet_.clear();
            while (queue.DueBy(clock + 1e-9)) {
                const size_t i = queue.Pop();
                Due& d = queue.pool[i];
                // Well past its end a wait is over unless it began in this frame; stale
                // entries are skipped when their turn comes.
                const bool over = d.frame < frame && (d.at < clock - 1e-9 ||
                                                      clock - d.since + kTimeEpsilon >= d.seconds);
                if (!over) {
                    notYet_.push_back(i);  // not yet after all: queued again below
                    continue;
                }
                if (d.waits.empty()) {
                    // emptied by a drop of ended sequences
                } else if (ready_.empty()) {
                    ready_.swap(d.waits);  // the common case of one group: no copy
                    sorted = d.sorted;
                } else {
                    sorted =
                        sorted && d.sorted && ready_.back().s->order < d.waits.front().s->order;
                    ready_.insert(ready_.end(), d.waits.begin(), d.waits.end());
                }
                queue.Release(i);
            }
            for (size_t i : notYet_)
                queue.Requeue(i);
        };
        due(gameTimed_, gameClock_);
        due(realTimed_, realClock_);
    }
    if (!sorted) std::sort(ready_.begin(), ready_.end(), EarlierStart);

    // In start order, with what a stop during the pass makes ready merged in.
    readyLate_.clear();
    inResumePass_ = !physicsStep;
    passEnd_ = nextSequence_;
    passAt_ = 0;
    // Nothing adds to ready_ during the pass (stops go to readyLate_): its place is kept in
    // registers.
    const Ready* const ready = ready_.data();
    const size_t n = ready_.size();
    const bool far = n > kCachedSequences;
    size_t i = 0;
    for (;;) {
        Ready q;
        if (!readyLate_.empty() && (i == n || readyLate_.front().s->order < ready[i].s->order))
            [[unlikely]] {
            std::pop_heap(readyLate_.begin(), readyLate_.end(), LaterStart);
            q = readyLate_.back();
            readyLate_.pop_back();
        } else if (i < n) {
            // Past the caches, sequences a few places on are fetched now, and the frames of
            // nearer ones (in the caches, that costs more than it saves).
            if (far && i + 16 < n) __builtin_prefetch(ready[i + 16].s);
            if (far && i + 8 < n) __builtin_prefetch(ready[i + 8].s->handle.address());
            q = ready[i++];
        } else {
            break;
        }
        SeqState& s = *q.s;
        // An entry whose wait is current names a sequence that waits, so it has a frame.
        if (s.waitId != q.waitId || s.finished || s.stopped || s.running) continue;
        passAt_ = s.order;
        Step(s);
    }
    inResumePass_ = false;
    ready_.clear();
    if (!physicsStep && endedSequences_ > 0 &&
        (endedSequences_ * 2 >= sequences_.size() || sequences_.size() <= 64))
        DropEndedSequences();
}

void World::DropEndedSequences() {
    auto ended = [](const SeqState& s) { return (s.finished || s.stopped) && !s.running; };
    // Queue entries first: they point at the states that are about to go.
    for (auto* list : {&nextFrame_, &nextStep_})
        std::erase_if(*list, [&](const Queued& q) { return ended(*q.r.s); });
    for (auto* queue : {&gameTimed_, &realTimed_})
        queue->EraseIf([&](const Ready& q) { return ended(*q.s); });
    size_t dropped = 0;
    std::erase_if(sequences_, [&](const std::shared_ptr<SeqState>& s) {
        if (!ended(*s)) return false;
        ++dropped;
        return true;
    });
    endedSequences_ -= dropped;
}

void Seq::promise_type::unhandled_exception() {
    // Only a scheduler resumes a sequence, so the one that threw is the running one.
    if (SeqState* s = detail::g_running) s->links->error = std::current_exception();
}

void detail::WaitedBeforeStarted() {
    throw Error("a sequence waited before it was started");
}

void SeqRef::await_suspend(Seq::Handle h) const {
    SeqState& s = detail::Suspending(h);
    if (!state_ || state_->finished || state_->stopped) {
        s.wait = WaitKind::NextFrame;
        return;
    }
    s.wait = WaitKind::Sequence;
    s.links->awaited = state_;
    state_->links->waiters.push_back(s.links->self);
}

// ---- frame ----

void World::QueueStart(Component& c) {
    if (c.started_ || c.startQueued_) return;
    c.startQueued_ = true;
    startQueue_.push_back(c.weak_from_this());
}

void World::RunStarts() {
    // Keep components alive while their Start runs (a Start may destroy others).
    for (size_t i = 0; i < startQueue_.size(); ++i) {
        auto c = startQueue_[i].lock();
        if (!c) continue;
        // Cleared even if Start is not run now, so a component that is disabled at this moment can
        // be queued again later.
        c->startQueued_ = false;
        if (c->started_ || !c->IsActiveAndEnabled()) continue;
        c->started_ = true;
        // From here on the component is in the update lists, so its first updates can come in the
        // same frame as its Start.
        Relist(*c);
        Invoke(*c, "Start", [&] { c->Start(); });
    }
    startQueue_.clear();
}

// Plain pointers are safe in these passes: nothing is removed before the frame's end
// (LoadSceneNow inside a frame waits for it too). The lists hold exactly the started, enabled
// components of active objects: every change of those relists at once, so nothing needs
// checking here.
void World::RunFixedUpdates() {
    fixedUpdates_.ForEach(
        [&](Component& c) { Invoke(c, "FixedUpdate", [&c] { c.FixedUpdate(); }); });
}

void World::RunUpdates() {
    updates_.ForEach([&](Component& c) { Invoke(c, "Update", [&c] { c.Update(); }); });
}

void World::Listed(Component& c) {
    c.attachOrder_ = nextAttach_++;
    c.objectOrder_ = c.object_ ? c.object_->order_ : 0;
    c.entryPoints_ = c.EntryPoints();
}

// Puts the component into the lists it belongs in and takes it out of the others. It compares
// against flags kept in the component, so a call without a change does nothing.
void World::Relist(Component& c) {
    const GameObject* o = c.object_;
    const bool shown = !c.removed_ && o && o->alive_ && o->hierarchyActive_ && !o->isTemplate_;
    const ComponentList::Key key{c.objectOrder_, c.attachOrder_};
    auto keep = [&](ComponentList& list, bool& in, bool want) {
        if (in == want) return;
        in = want;
        if (want)
            list.Add(c, key);
        else
            list.Remove(c, key);
    };
    // The update lists need a started and enabled component. The tracked lists below need just an
    // active object, so they also hold disabled components.
    const bool runs = shown && c.enabled_ && c.started_;
    keep(updates_, c.inUpdates_, runs && (c.entryPoints_ & Component::kUpdate));
    keep(fixedUpdates_, c.inFixedUpdates_, runs && (c.entryPoints_ & Component::kFixedUpdate));
    // Tests just the kinds added since the last call and remembers the answers as bits. With 2
    // kinds known and 3 tracked, index 2 alone is tested, and a match sets bit 2.
    for (; c.trackedKnown_ < tracked_.size(); ++c.trackedKnown_)
        if (tracked_[c.trackedKnown_]->is(c)) c.trackedMask_ |= 1ull << c.trackedKnown_;
    // Visits the set bits from the lowest up, clearing one each time: mask 101 in binary gives
    // indices 0 and 2.
    for (unsigned long long m = c.trackedMask_; m; m &= m - 1) {
        const int i = std::countr_zero(m);
        const unsigned long long bit = 1ull << i;
        if (((c.trackedIn_ & bit) != 0) == shown) continue;
        if (shown) {
            tracked_[static_cast<size_t>(i)]->list.Add(c, key);
            c.trackedIn_ |= bit;
        } else {
            tracked_[static_cast<size_t>(i)]->list.Remove(c, key);
            c.trackedIn_ &= ~bit;
        }
    }
}

ComponentList& World::LiveOf(std::type_index type, bool (*is)(const Component&)) {
    for (auto& t : tracked_)
        if (t->type == type) return t->list;
    // Each kind takes one bit of the 64-bit masks in Relist, so there is no room for a 65th.
    if (tracked_.size() >= 64) throw Error("too many kinds of live component lists");
    // Held by pointer, so the list reference returned stays valid when the vector grows.
    tracked_.push_back(std::make_unique<Tracked>(Tracked{type, is, {}}));
    // The first request fills the new list from the existing objects; after that Relist keeps it
    // current.
    for (auto& o : objects_)
        for (auto& c : o->components_)
            Relist(*c);
    return tracked_.back()->list;
}

void World::Frame() {
    struct InFrame {
        bool& flag;
        explicit InFrame(bool& f) : flag(f) { flag = true; }
        ~InFrame() { flag = false; }
    } inFrame(inFrame_);
    double real = realFrameTime_ >= 0 ? realFrameTime_ : options_.fixedFrameTime;
    time_.frameCount++;
    time_.unscaledDeltaTime = real;
    time_.deltaTime = std::min(real, time_.maximumDeltaTime) * time_.timeScale;
    time_.realTime += real;
    time_.time += time_.deltaTime;
    gameClock_ += time_.deltaTime;
    realClock_ += real;
    gameTimed_.NewFrame();  // the clocks moved: no group of an earlier frame is joined
    realTimed_.NewFrame();

    for (auto& s : services_)
        RunHook(*s, "PollInput", [&] { s->PollInput(*this); });
    RunStarts();

    if (time_.timeScale > 0 && time_.fixedDeltaTime > 0) {
        physicsAccumulator_ += time_.deltaTime;
        int guard = 0;
        while (physicsAccumulator_ + kTimeEpsilon >= time_.fixedDeltaTime && guard++ < 64) {
            physicsAccumulator_ -= time_.fixedDeltaTime;
            time_.physicsStepCount++;
            time_.inFixedStep = true;
            RunFixedUpdates();
            for (auto& s : services_)
                RunHook(*s, "PhysicsStep", [&] { s->PhysicsStep(*this, time_.fixedDeltaTime); });
            // Sequences the step wakes read input as the step does.
            ResumeSequences(true);
            time_.inFixedStep = false;
        }
        if (guard >= 64) physicsAccumulator_ = 0;
    }
    time_.stepFraction = time_.fixedDeltaTime > 0
                             ? std::clamp(physicsAccumulator_ / time_.fixedDeltaTime, 0.0, 1.0)
                             : 0;

    RunUpdates();
    ResumeSequences(false);
    for (auto& s : services_)
        RunHook(*s, "Animate", [&] { s->Animate(*this, time_.deltaTime); });
    if (!options_.headless)
        for (auto& s : services_)
            RunHook(*s, "Draw", [&] { s->Draw(*this); });
    EndOfFrame();
}

void World::EndOfFrame() {
    if (!delayed_.empty()) {
        std::vector<DelayedDestroy> still;
        auto list = std::move(delayed_);
        delayed_.clear();
        for (auto& d : list) {
            // Like a game-time wait: the frame of the call does not count.
            if (time_.frameCount > d.frame) d.remaining -= time_.deltaTime;
            GameObject* o = d.object.TryGet();
            if (!o) continue;
            if (d.remaining <= kTimeEpsilon)
                Destroy(*o);
            else
                still.push_back(std::move(d));
        }
        for (auto& d : still)
            delayed_.push_back(std::move(d));
    }
    for (int round = 0; round < 16 && (!destroyQueue_.empty() || !removeQueue_.empty()); ++round) {
        auto queue = std::move(destroyQueue_);
        destroyQueue_.clear();
        for (auto& h : queue)
            if (GameObject* o = h.TryGet()) DestroyNow(*o);
        SweepDestroyed();
        auto removes = std::move(removeQueue_);
        removeQueue_.clear();
        for (auto& w : removes) {
            auto c = w.lock();
            if (!c || c->removed_) continue;
            GameObject* o = c->object_;
            if (c->enabled_ && c->awoken_ && o && o->hierarchyActive_)
                Invoke(*c, "OnDisable", [&] { c->OnDisable(); });
            StopSequences(c.get());
            if (c->awoken_) Invoke(*c, "OnDestroy", [&] { c->OnDestroy(); });
            c->removed_ = true;
            Relist(*c);
            StopSequences(c.get());
            if (o) std::erase(o->components_, c);
            c->objectKeep_.reset();
        }
    }
    if (pendingScene_ >= 0) {
        int index = pendingScene_;
        pendingScene_ = -1;
        DoSceneLoad(index);
    }
}

// ---- scenes ----

void World::LoadScene(int sceneIndex) {
    // A later request replaces an earlier one, so the last of a frame wins.
    pendingScene_ = sceneIndex;
}

bool World::LoadSceneNow(int sceneIndex) {
    if (inFrame_) {
        // Objects of the running frame must outlive it: the load waits for the frame's end.
        Log::Line("Scene ", sceneIndex, " requested during a frame: it loads at the frame's end");
        LoadScene(sceneIndex);
        return false;
    }
    pendingScene_ = -1;
    // A load that fell back to scene 0 gives false for any other index.
    return DoSceneLoad(sceneIndex), activeScene_ == sceneIndex;
}

void World::DoSceneLoad(int index) {
    if (!sceneBuilder_) {
        Log::Line("Scene ", index, " cannot be loaded: no scene list");
        return;
    }
    for (auto& s : services_)
        RunHook(*s, "BeforeSceneLoad", [&] { s->BeforeSceneLoad(*this); });
    auto clearScene = [this] {
        std::vector<GameObject*> roots;
        for (auto& o : objects_)
            if (o->alive_ && !o->parent_ && !o->surviveLoads_) roots.push_back(o.get());
        for (GameObject* r : roots)
            if (r->alive_) DestroyNow(*r);
        SweepDestroyed();
    };
    clearScene();
    int previous = activeScene_;
    activeScene_ = index;
    if (!sceneBuilder_(*this, index)) {
        // The old scene is gone already: a player left in an empty world could only quit, so a
        // failed load during play goes back to the title (which reloads the save file).
        clearScene();
        if (previous < 0 || index == 0) {
            Log::Line("Scene ", index, " failed to load");
            activeScene_ = previous;
            return;
        }
        Log::Line("Scene ", index, " failed to load: back to the title");
        activeScene_ = 0;
        if (!sceneBuilder_(*this, 0)) {
            Log::Line("Scene 0 failed to load");
            clearScene();
            activeScene_ = previous;
            return;
        }
        index = 0;
    }
    for (auto& s : services_)
        RunHook(*s, "AfterSceneLoad", [&] { s->AfterSceneLoad(*this, index); });
    const size_t n = objects_.size();
    for (size_t i = 0; i < n && i < objects_.size(); ++i) {
        auto o = objects_[i];
        for (size_t k = 0; k < o->components_.size(); ++k) {
            auto c = o->components_[k];
            if (c->IsActiveAndEnabled())
                Invoke(*c, "OnSceneLoaded", [&] { c->OnSceneLoaded(index); });
        }
    }
}

// ---- layers ----

int World::LayerIndex(std::string_view name) const {
    for (size_t i = 0; i < layers_.size(); ++i)
        if (layers_[i] == name) return static_cast<int>(i);
    // Unknown names give -1; with duplicates the lowest index is returned.
    return -1;
}

}  // namespace engine
