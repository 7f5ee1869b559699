// Enemy shots: 2,000 live shots of the four kinds on their real templates around the real hero
// (hit-box shown), the engine's whole frame against a bare Box2D world holding the same bodies
// and shapes, interleaved in one run. Counter "ratio" = engine time / Box2D time (goal: below
// 1.4).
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

constexpr int kShots = 2000;
constexpr double kStep = 1.0 / 60.0;
// Template, collider radius, launch speed (0: it stays), dynamic body.
struct Kind {
    const char* templ;
    float radius;
    float speed;
    bool dynamic;
};
const Kind kKinds[4] = {{"EnemyBolt", 0.18f, 3, true},
                        {"EnemyLeaf", 0.18f, 2.5f, true},
                        {"SlimeShot", 0.18f, 2.5f, true},
                        {"NautilusInk", 0.3f, 0, false}};

struct Layout {
    struct Shot {
        int kind;
        Vec2 pos, vel;
    };
    std::vector<Shot> shots;
    Layout() {
        uint64_t s = 777;
        auto next = [&] {
            s = s * 6364136223846793005ull + 1442695040888963407ull;
            return float((s >> 33) & 0xFFFFFF) / float(0x1000000);
        };
        for (int i = 0; i < kShots; ++i) {
            float a = next() * 6.2831853f, r = 2 + next() * 18;
            Vec2 p{r * std::cos(a), r * std::sin(a)};
            int k = i % 4;
            Vec2 toHero = (Vec2{} - p).Normalized();
            shots.push_back({k, p, toHero * kKinds[k].speed});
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
        world.Instantiate(*world.GetTemplate(kKinds[s.kind].templ), s.pos);
}

void BuildBare(b2World& world, const Layout& layout) {
    world.SetAllowSleeping(false);
    constexpr uint16_t kHero = 1 << 1, kShot = 1 << 4;
    b2BodyDef heroDef;
    heroDef.type = b2_dynamicBody;
    heroDef.fixedRotation = true;
    heroDef.allowSleep = false;
    b2Body* hero = world.CreateBody(&heroDef);
    b2CircleShape heroShape, hitBox;
    heroShape.m_radius = 0.35f;
    hitBox.m_radius = 0.15f;
    b2FixtureDef hf;
    hf.shape = &heroShape;
    hf.density = 1;
    hf.filter.categoryBits = kHero;
    hero->CreateFixture(&hf);
    hf.shape = &hitBox;
    hf.isSensor = true;
    hero->CreateFixture(&hf);
    for (const auto& s : layout.shots) {
        const Kind& k = kKinds[s.kind];
        b2BodyDef def;
        def.type = k.dynamic ? b2_dynamicBody : b2_staticBody;
        def.position.Set(s.pos.x, s.pos.y);
        def.linearVelocity.Set(s.vel.x, s.vel.y);
        def.fixedRotation = true;
        def.allowSleep = false;
        b2Body* body = world.CreateBody(&def);
        b2CircleShape circle;
        circle.m_radius = k.radius;
        b2FixtureDef fd;
        fd.shape = &circle;
        fd.density = 1;
        fd.isSensor = true;
        fd.filter.categoryBits = kShot;
        fd.filter.maskBits = 0xFFFF & ~kShot;
        body->CreateFixture(&fd);
    }
}

void BM_EnemyShotsAgainstBareBox2D(benchmark::State& state) {
    Layout layout;
    WorldOptions wo;
    wo.headless = true;
    wo.fixedFrameTime = kStep;
    wo.assetRoot = std::string(VESPER_SOURCE_DIR) + "/assets";
    World world(wo);
    LevelData levels(world);
    BuildEngine(world, levels, layout);
    b2World bare(b2Vec2(0, 0));
    BuildBare(bare, layout);
    // The shots' first frame (their starts, launches and shapes) and the bare world's first step.
    world.Frame();
    bare.Step(float(kStep), 8, 3);

    bench::TimeAgainstBareBox2D(state, world, bare, kStep, [] {});
    const auto live = static_cast<long long>(world.FindAllWithTag("bullets").size());
    state.counters["live_shots"] = double(live);
    state.counters["touching"] = double(Physics::Get().TouchingPairCount());
}
// 180 frames (3 s): shorter than the shortest lifetime, so all 2,000 stay live.
BENCHMARK(BM_EnemyShotsAgainstBareBox2D)->Iterations(180)->Unit(benchmark::kMillisecond);

}  // namespace
