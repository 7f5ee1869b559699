// Per-frame cost of the core loop: objects with a per-frame component and a running sequence.
#include <benchmark/benchmark.h>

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

void BM_CoreFrame(benchmark::State& state) {
    const int objects = static_cast<int>(state.range(0));
    engine::World world;
    world.Registry().Add<Spinner>();
    for (int i = 0; i < objects; ++i)
        world.CreateObject("o").AddComponent<Spinner>();
    world.Frame();  // Start runs
    for (auto _ : state)
        world.Frame();
    state.counters["ns_per_object_frame"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * objects,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    state.counters["sequences"] = static_cast<double>(world.SequenceCount());
}
// The cost per object should hardly grow with the count (goal: 100,000 at most 1.5 x 1,000).
BENCHMARK(BM_CoreFrame)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

}  // namespace
