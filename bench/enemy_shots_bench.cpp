// Enemy shots: 2,000 or 10,000 live shots of the four kinds on their real templates around the
// real hero (hit-box shown), the engine's whole frame against a bare Box2D world holding the same
// bodies and shapes, interleaved in one run. Fair by construction: the bare world is copied from
// the engine's own Box2D bodies once the shots have launched (side_by_side.h), so it holds the
// shots the game really made, flying where the game sent them; before each bare step (untimed)
// it takes the velocities and placements the shots' scripts gave their bodies (the leaves turn
// after the hero for their first second), so both worlds step the same motions; "touching" and
// "bare_touching" (pairs whose shapes touch), "contacts" and "bare_contacts" (pairs whose
// boxes overlap) show both sides see the same pairs; "engine_step_ms" and "bare_step_ms" are
// Box2D's own timing of each world's step. Counter "ratio" = engine time / Box2D time
// (goal: at most 1.1).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "game/game_setup.h"
#include "hero/character1.h"
#include "platform/level_data.h"
#include "platform/physics.h"
#include "platform/services.h"
#include "platform/statics.h"
#include "platform/world.h"

#include "side_by_side.h"

using namespace engine;

namespace {

constexpr double kStep = 1.0 / 60.0;
// The shots' templates, one in four each; their scripts choose where they fly.
const char* const kKinds[4] = {"EnemyBolt", "EnemyLeaf", "SlimeShot", "NautilusInk"};

// Where the shots start: rings 2 to 20 units around the hero.
struct Layout {
    struct Shot {
        int kind;
        Vec2 pos;
    };
    std::vector<Shot> shots;
    explicit Layout(int count) {
        uint64_t s = 777;
        auto next = [&] {
            s = s * 6364136223846793005ull + 1442695040888963407ull;
            return float((s >> 33) & 0xFFFFFF) / float(0x1000000);
        };
        for (int i = 0; i < count; ++i) {
            float a = next() * 6.2831853f, r = 2 + next() * 18;
            shots.push_back({i % 4, Vec2{r * std::cos(a), r * std::sin(a)}});
        }
    }
};

const char* kScene = R"({"objects": [
    {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
     "components": [{"type": "Camera"}]},
    {"template": "HeroHud"},
    {"template": "Hero", "position": [0, 0]},
    {"template": "TouchControls"}]})";

void BuildEngine(World& world, LevelData& levels, const Layout& layout) {
    RunOptions ro;
    ro.headless = true;
    InstallServices(world, ro);
    levels.Install();
    game::SetupGame(world, ro);
    StaticResets::ResetAll();
    world.Time().fixedDeltaTime = kStep;
    LevelData::BuildSceneJson(world, Json::parse(kScene), "bench");
    world.Frame();
    Character1::Alert();  // the hit-box is shown: every shot can meet it
    Character1::HP = 1 << 30;
    for (const auto& s : layout.shots)
        world.Instantiate(*world.GetTemplate(kKinds[s.kind]), s.pos);
}

void BM_EnemyShotsAgainstBareBox2D(benchmark::State& state) {
    Layout layout(static_cast<int>(state.range(0)));
    WorldOptions wo;
    wo.headless = true;
    wo.fixedFrameTime = kStep;
    wo.assetRoot = std::string(VESPER_SOURCE_DIR) + "/assets";
    World world(wo);
    LevelData levels(world);
    BuildEngine(world, levels, layout);
    // The shots' first frame (their starts, launches and shapes), then the bare copy and its step.
    world.Frame();
    b2World bare(b2Vec2(0, 0));
    bench::Mirror mirror;
    if (!bench::MirrorEngineBodies(bare, &mirror)) return state.SkipWithError("too many layers");
    bare.Step(float(kStep), 8, 3);

    long long pairs = 0, barePairs = 0, contacts = 0, bareContacts = 0;
    const long long frames = bench::TimeAgainstBareBox2D(state, world, bare, mirror, kStep, [&] {
        pairs += Physics::Get().TouchingPairCount();
        barePairs += bench::TouchingContacts(bare);
        contacts += Physics::Get().Box2DWorld().GetContactCount();
        bareContacts += bare.GetContactCount();
    });
    state.counters["contacts"] = double(contacts) / double(frames);
    state.counters["bare_contacts"] = double(bareContacts) / double(frames);
    const auto live = static_cast<long long>(world.FindAllWithTag("bullets").size());
    state.counters["live_shots"] = double(live);
    state.counters["touching"] = double(pairs) / double(frames);
    state.counters["bare_touching"] = double(barePairs) / double(frames);
}
// 180 frames (3 s): shorter than the shortest lifetime, so all 2,000 stay live.
BENCHMARK(BM_EnemyShotsAgainstBareBox2D)
    ->Arg(2000)
    ->Arg(10000)
    ->Iterations(180)
    ->Unit(benchmark::kMillisecond);

}  // namespace
