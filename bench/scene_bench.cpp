// The first level as the game runs it: a headless frame and the scene's load (sounds, sheets,
// objects); the software drawing of every scene's frame.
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

// Every scene, the title (0) included, drawn in software as a window without a GPU draws it.
void BM_SceneDraw(benchmark::State& state) {
    Level level(static_cast<int>(state.range(0)));
    if (!level.ok) return state.SkipWithError("the scene did not load");
    level.world.Frames(60);  // past the fade-in from black
    auto* r = level.world.GetService<engine::Renderer>();
    r->RenderToSurface(level.world);  // sheets and textures
    for (auto _ : state)
        benchmark::DoNotOptimize(r->RenderToSurface(level.world));
    state.counters["drawn"] = r->DrawnLastFrame();
}
BENCHMARK(BM_SceneDraw)
    ->DenseRange(0, 15)
    ->Arg(27)
    ->Arg(28)
    ->Arg(62)
    ->Arg(82)
    ->Unit(benchmark::kMillisecond);

// The title's menu as it shows once its opening is over (the cover gone).
void BM_TitleMenuDraw(benchmark::State& state) {
    Level level(0);
    if (!level.ok) return state.SkipWithError("the title did not load");
    level.world.Frames(60);
    engine::GameObject* cover = level.world.Find("Cover");
    if (!cover) return state.SkipWithError("the title has no cover");
    cover->SetActive(false);
    auto* r = level.world.GetService<engine::Renderer>();
    r->RenderToSurface(level.world);
    for (auto _ : state)
        benchmark::DoNotOptimize(r->RenderToSurface(level.world));
}
BENCHMARK(BM_TitleMenuDraw)->Unit(benchmark::kMillisecond);

void BM_Scene1Load(benchmark::State& state) {
    for (auto _ : state) {
        Level level(1);
        if (!level.ok) return state.SkipWithError("scene 1 did not load");
    }
}
BENCHMARK(BM_Scene1Load)->Unit(benchmark::kMillisecond);

}  // namespace
