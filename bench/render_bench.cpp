// Drawing cost: 2,000 sprites over a 100 x 100 tile map, software renderer, one frame per
// iteration (reported as milliseconds per frame); beside it the floor of any software frame.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <string>

#include "platform/camera.h"
#include "platform/render.h"
#include "platform/services.h"
#include "platform/tilemap.h"

namespace {

void BM_DrawSpritesAndTiles(benchmark::State& state) {
    engine::WorldOptions wo;
    wo.headless = true;
    engine::World world(wo);
    engine::RunOptions ro;
    ro.headless = true;
    engine::InstallServices(world, ro);

    // Half view height 50: the whole map (cells of 1 unit) is on screen, 7.2 px per cell.
    const float viewHalf = static_cast<float>(state.range(0));
    auto& cam = world.CreateObject("Cam");
    cam.SetPosition(engine::Vec3{50, 50, -10});
    cam.AddComponent<engine::Camera>().orthographicSize = viewHalf;

    auto& mapObj = world.CreateObject("Map");
    auto& map = mapObj.AddComponent<engine::Tilemap>();
    map.legend.sprites = {{'#', "tiles/wall"}, {'.', "tiles/floor_0"}, {'~', "tiles/floor_1"}};
    for (int y = 0; y < 100; ++y) {
        std::string row;
        for (int x = 0; x < 100; ++x)
            row += (x == 0 || y == 0 || x == 99 || y == 99)
                       ? '#'
                       : ((x * 7 + y * 3) % 11 == 0 ? '~' : '.');
        map.rows.push_back(row);
    }
    map.sortingOrder = -1;

    const char* props[] = {"props/crate", "props/gem", "props/figure"};
    for (int i = 0; i < 2000; ++i) {
        auto& o = world.CreateObject("S" + std::to_string(i));
        o.SetPosition(engine::Vec3{static_cast<float>((i * 37) % 100) + 0.5f,
                                   static_cast<float>((i * 53) % 100) + 0.5f, 0});
        o.SetRotation(static_cast<float>(i % 4) * 15.f);
        auto& s = o.AddComponent<engine::SpriteRenderer>();
        s.sprite = props[i % 3];
        s.flipX = i % 2 == 0;
        s.color = {1, 1, 1, i % 5 == 0 ? 0.5f : 1.f};
    }
    auto* r = world.GetService<engine::Renderer>();
    r->RenderToSurface(world);  // loads sheets and textures
    for (auto _ : state) {
        benchmark::DoNotOptimize(r->RenderToSurface(world));
    }
    state.counters["drawn"] = r->DrawnLastFrame();
}
// Arg: half view height in world units (50 = whole map and all sprites, 5 = a game view).
BENCHMARK(BM_DrawSpritesAndTiles)->Arg(50)->Arg(5)->Unit(benchmark::kMillisecond);

}  // namespace

namespace {

// The floor a software frame stands on: every pixel of a 1280 x 720 surface written once, as a
// plain copy of one opaque full-screen picture.
void BM_DrawFloor(benchmark::State& state) {
    SDL_Surface* screen = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    SDL_Surface* picture = SDL_CreateRGBSurfaceWithFormat(0, 1280, 720, 32, SDL_PIXELFORMAT_RGBA32);
    if (!screen || !picture) return state.SkipWithError("no surface");
    SDL_FillRect(picture, nullptr, SDL_MapRGBA(picture->format, 40, 90, 30, 255));
    SDL_SetSurfaceBlendMode(picture, SDL_BLENDMODE_NONE);
    for (auto _ : state) {
        SDL_BlitSurface(picture, nullptr, screen, nullptr);
        benchmark::DoNotOptimize(screen->pixels);
        benchmark::ClobberMemory();
    }
    SDL_FreeSurface(picture);
    SDL_FreeSurface(screen);
}
BENCHMARK(BM_DrawFloor)->Unit(benchmark::kMillisecond);

}  // namespace
