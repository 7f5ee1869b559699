// The first level as the game runs it: a headless frame and the scene's load (sounds, sheets,
// objects); the software drawing of every listed scene's frame and of the title's menu.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <charconv>
#include <fstream>
#include <nlohmann/json.hpp>
#include <vector>

#include "platform/asset_root.h"
#include "platform/render.h"

#include "game_level.h"

namespace {

using Level = bench::GameLevel;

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
// Every scene the scene list names, read when the bench starts.
void EveryListedScene(benchmark::internal::Benchmark* b) {
    std::ifstream in(engine::DefaultAssetRoot() + "/scenes/scenes.json");
    nlohmann::json list = nlohmann::json::parse(in, nullptr, false);
    if (list.is_discarded() || !list.contains("scenes") || !list["scenes"].is_object()) return;
    std::vector<int> scenes;
    for (const auto& [key, file] : list["scenes"].items()) {
        int k = 0;
        auto [end, ec] = std::from_chars(key.data(), key.data() + key.size(), k);
        if (ec == std::errc() && end == key.data() + key.size()) scenes.push_back(k);
    }
    std::sort(scenes.begin(), scenes.end());
    for (int k : scenes)
        b->Arg(k);
}
BENCHMARK(BM_SceneDraw)->Apply(EveryListedScene)->Unit(benchmark::kMillisecond);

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
