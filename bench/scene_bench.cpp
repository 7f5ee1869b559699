// The first level as the game runs it: a headless frame, the software drawing of a frame, and
// the scene's load (sounds, sheets, objects).
#include <benchmark/benchmark.h>

#include "game/game_setup.h"
#include "platform/level_data.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/render.h"
#include "platform/services.h"
#include "platform/statics.h"

namespace {

struct Level {
    engine::World world;
    engine::LevelData levels{world};
    explicit Level(int scene) : world(Options()) {
        engine::Log::SetEcho(false);
        engine::Random::Seed(1);
        engine::RunOptions ro;
        ro.headless = true;
        engine::InstallServices(world, ro);
        levels.Install();
        game::SetupGame(world, ro);
        engine::StaticResets::ResetAll();
        ok = world.LoadSceneNow(scene);
    }
    static engine::WorldOptions Options() {
        engine::WorldOptions wo;
        wo.headless = true;
        return wo;
    }
    bool ok = false;
};

void BM_Scene1Frame(benchmark::State& state) {
    Level level(1);
    if (!level.ok) return state.SkipWithError("scene 1 did not load");
    level.world.Frames(60);  // past the fade-in from black
    for (auto _ : state)
        level.world.Frame();
}
BENCHMARK(BM_Scene1Frame)->Unit(benchmark::kMicrosecond);

void BM_Scene1Draw(benchmark::State& state) {
    Level level(1);
    if (!level.ok) return state.SkipWithError("scene 1 did not load");
    level.world.Frames(60);  // past the fade-in from black
    auto* r = level.world.GetService<engine::Renderer>();
    r->RenderToSurface(level.world);  // sheets and textures
    for (auto _ : state)
        benchmark::DoNotOptimize(r->RenderToSurface(level.world));
    state.counters["drawn"] = r->DrawnLastFrame();
}
BENCHMARK(BM_Scene1Draw)->Unit(benchmark::kMillisecond);

void BM_Scene1Load(benchmark::State& state) {
    for (auto _ : state) {
        Level level(1);
        if (!level.ok) return state.SkipWithError("scene 1 did not load");
    }
}
BENCHMARK(BM_Scene1Load)->Unit(benchmark::kMillisecond);

}  // namespace
