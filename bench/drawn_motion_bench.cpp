// What drawing moving bodies between steps costs: the drawn places the renderer asks for, and
// the physics frame that records them, each with the drawn motion off (Arg 0, the floor: the
// objects' own transforms) and on (Arg 1) in the same run.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "platform/drawn_motion.h"
#include "platform/physics.h"
#include "platform/services.h"

namespace {

constexpr int kBodies = 2000;

// kBodies walking bodies, each carrying one child, after a few frames.
struct Walkers {
    explicit Walkers(bool on) : world(engine::WorldOptions{}) {
        engine::RunOptions ro;
        ro.headless = true;
        engine::InstallServices(world, ro);
        world.GetService<engine::DrawnMotion>()->SetEnabled(on);
        for (int i = 0; i < kBodies; ++i) {
            auto& o = world.CreateObject("W" + std::to_string(i));
            o.SetPosition(engine::Vec2{static_cast<float>(i % 50) * 3, static_cast<float>(i / 50)});
            o.AddComponent<engine::Rigidbody2D>().SetVelocity(
                {static_cast<float>(i % 7) - 3, static_cast<float>(i % 5) - 2});
            auto& child = world.CreateObject("Hat", &o);
            child.SetLocalPosition({0, 0.5f, 0});
            objects.push_back(&o);
            objects.push_back(&child);
        }
        world.Frames(4);
    }
    engine::World world;
    std::vector<engine::GameObject*> objects;
};

void BM_DrawnPlaces(benchmark::State& state) {
    Walkers w(state.range(0) != 0);
    for (auto _ : state) {
        float sum = 0;
        for (engine::GameObject* o : w.objects) {
            engine::DrawnPose p = engine::DrawnPoseOf(*o);
            sum += p.position.x + p.rotation;
        }
        benchmark::DoNotOptimize(sum);
    }
    state.SetItemsProcessed(state.iterations() * static_cast<long long>(w.objects.size()));
}
BENCHMARK(BM_DrawnPlaces)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

void BM_FramesRecordingDrawnPlaces(benchmark::State& state) {
    Walkers w(state.range(0) != 0);
    for (auto _ : state)
        w.world.Frame();
}
BENCHMARK(BM_FramesRecordingDrawnPlaces)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
