// Per-frame cost of the core loop: objects with a per-frame component and a running sequence,
// beside its floor, a plain loop of virtual calls over the same components.
#include <benchmark/benchmark.h>

#include <coroutine>
#include <vector>

#include "platform/animation.h"
#include "platform/sprite_target.h"
#include "platform/world.h"

namespace {

struct Spinner : engine::Component {
    ENGINE_COMPONENT(Spinner)
    float angle = 0;
    int ticks = 0;
    void Update() override { angle += 1.0f; }
    engine::Seq Loop() {
        for (;;) {
            co_await engine::WaitForSeconds{0.05f};
            ++ticks;
        }
    }
    void Start() override { StartCoroutine(Loop()); }
};

void PerObject(benchmark::State& state, int objects) {
    state.counters["ns_per_object_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The same frame over components with no sequence: what the update pass and the frame's own
// work cost, without the resumes.
struct Still : engine::Component {
    ENGINE_COMPONENT(Still)
    float angle = 0;
    int ticks = 0;
    void Update() override { angle += 1.0f; }
};

// Times frames of `world` with one object per count holding one C, after their Start.
template <class C>
void TimedFrames(benchmark::State& state, engine::World& world) {
    const int objects = static_cast<int>(state.range(0));
    world.Registry().Add<C>();
    for (int i = 0; i < objects; ++i)
        world.CreateObject("o").AddComponent<C>();
    world.Frame();  // Start runs
    for (auto _ : state)
        world.Frame();
    PerObject(state, objects);
}

void BM_CoreFrameNoSequences(benchmark::State& state) {
    engine::World world;
    TimedFrames<Still>(state, world);
}

void BM_CoreFrame(benchmark::State& state) {
    engine::World world;
    TimedFrames<Spinner>(state, world);
    state.counters["sequences"] = static_cast<double>(world.SequenceCount());
}

// The floor: each of the same components (made the same way, so they lie in memory as the
// frame finds them) called once through its virtual Update, nothing else.
void BM_VirtualCallFloor(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    engine::World world;
    world.Registry().Add<Spinner>();
    std::vector<engine::Component*> comps;
    comps.reserve(static_cast<size_t>(objects));
    for (int i = 0; i < objects; ++i)
        comps.push_back(&world.CreateObject("o").AddComponent<Spinner>());
    world.Frame();
    for (auto _ : state) {
        for (engine::Component* c : comps)
            c->Update();
        benchmark::ClobberMemory();
    }
    PerObject(state, objects);
}

// What a coroutine resume and suspend cost by themselves, with no scheduler: handles resumed in
// a plain loop, each step counting on its component as Spinner::Loop does. Per object per frame
// it is a third of the figure (a Spinner's sequence resumes every third frame).
struct BareCoroutine {
    struct promise_type {
        BareCoroutine get_return_object() {
            return {std::coroutine_handle<promise_type>::from_promise(*this)};
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        std::suspend_always final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() {}
    };
    std::coroutine_handle<promise_type> handle;
};
BareCoroutine Counting(Spinner& s) {
    for (;;) {
        co_await std::suspend_always{};
        ++s.ticks;
    }
}
void BM_BareResume(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    engine::World world;
    world.Registry().Add<Spinner>();
    std::vector<std::coroutine_handle<BareCoroutine::promise_type>> handles;
    for (int i = 0; i < objects; ++i)
        handles.push_back(Counting(world.CreateObject("o").AddComponent<Spinner>()).handle);
    for (auto h : handles)
        h.resume();
    for (auto _ : state) {
        for (auto h : handles)
            h.resume();
        benchmark::ClobberMemory();
    }
    for (auto h : handles)
        h.destroy();
    state.counters["ns_per_resume"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareResume)->Arg(1000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoreFrameNoSequences)->Arg(1000)->Unit(benchmark::kMicrosecond);

// Stands for the sprite renderer that shows an animator's frames.
struct Frames : engine::Component, engine::SpriteFrameTarget {
    ENGINE_COMPONENT(Frames)
    const std::string* shown = nullptr;
    void SetSpriteFrame(const std::string& name) override { shown = &name; }
};

// Objects each playing an animator whose controller has a few states and "any" transitions, as
// the game's characters have, none of which is taken: the frame's animation pass.
void BM_AnimatorFrame(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    engine::World world;
    engine::RegisterAnimationComponents(world.Registry());
    auto& animations = world.AddService(std::make_unique<engine::Animations>(world));
    animations.AddController("walker", engine::Json::parse(R"({
      "parameters": {"Walk": {"type": "bool"}, "Hit": {"type": "trigger"},
                     "Dead": {"type": "bool"}, "Vector": {"type": "int"}},
      "clips": {"idle": {"frames": ["a", "b", "c", "d"], "frameRate": 4},
                "walk": {"frames": ["e", "f"], "frameRate": 8}},
      "states": {"Idle": {"clip": "idle"}, "Walk": {"clip": "walk"}, "Hurt": {"clip": "idle"},
                 "Die": {"clip": "idle"}, "Up": {"clip": "walk"}, "Down": {"clip": "walk"}},
      "transitions": [
        {"from": "any", "to": "Die", "conditions": [["Dead", "If"]]},
        {"from": "any", "to": "Hurt", "conditions": [["Hit", "trigger"]]},
        {"from": "Idle", "to": "Walk", "conditions": [["Walk", "If"]]},
        {"from": "Walk", "to": "Idle", "conditions": [["Walk", "IfNot"]]},
        {"from": "Hurt", "to": "Idle", "exitTime": 1},
        {"from": "Walk", "to": "Up", "conditions": [["Vector", "Equals", 1]]},
        {"from": "Walk", "to": "Down", "conditions": [["Vector", "Equals", 2]]},
        {"from": "Up", "to": "Walk", "conditions": [["Vector", "Equals", 0]]},
        {"from": "Down", "to": "Walk", "conditions": [["Vector", "Equals", 0]]}]})"));
    for (int i = 0; i < objects; ++i) {
        auto& o = world.CreateObject("o");
        o.AddComponent<Frames>();
        o.AddComponent<engine::Animator>().SetController("walker");
    }
    world.Frame();
    for (auto _ : state)
        world.Frame();
    PerObject(state, objects);
}
BENCHMARK(BM_AnimatorFrame)->Arg(1000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// Targets: the frame at most 2 x the floor at 1,000 and 100,000 objects; per object, 1,000,000
// at most 1.5 x 1,000.
BENCHMARK(BM_VirtualCallFloor)->Arg(1000)->Arg(100000)->Arg(1000000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CoreFrame)
    ->Arg(1000)
    ->Arg(10000)
    ->Arg(100000)
    ->Arg(1000000)
    ->Unit(benchmark::kMicrosecond);

}  // namespace
