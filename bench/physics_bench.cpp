// Physics overhead: the engine's whole frame (one physics step per frame, contact entries to a
// small counting component) against a bare Box2D world stepping the same bodies and shapes,
// interleaved in the same run. Two kinds of scene: dynamic bodies with solid circles moving
// through trigger zones, and sensor projectiles (trigger circles) flying through solid blocks.
// Fair by construction: after the engine's first frame the bare world is made from the engine's
// own Box2D bodies (side_by_side.h), so both step the same bodies, shapes, masses, velocities
// and meeting layers (nothing here changes a motion afterwards, and the copy would follow if it
// did); "touching" and "bare_touching" show both sides see the same pairs.
// Counter "ratio" = engine time / Box2D time (goal: at most 1.1).
#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <cstdint>
#include <vector>

#include "platform/physics.h"
#include "platform/services.h"
#include "platform/world.h"

#include "side_by_side.h"

using namespace engine;

namespace {

constexpr int kZones = 200;
constexpr float kArenaW = 60, kArenaH = 40;
constexpr float kZoneSize = 2, kBodyRadius = 0.25f;
constexpr double kStep = 1.0 / 60.0;

// The same layout for both worlds, independent of the engine's random generator.
struct Layout {
    struct Body {
        Vec2 pos, vel;
    };
    std::vector<Vec2> zones;
    std::vector<Body> bodies;
    Layout(int count) {
        uint64_t s = 12345;
        auto next = [&] {
            s = s * 6364136223846793005ull + 1442695040888963407ull;
            return float((s >> 33) & 0xFFFFFF) / float(0x1000000);
        };
        for (int i = 0; i < kZones; ++i)
            zones.push_back({next() * kArenaW, next() * kArenaH});
        for (int i = 0; i < count; ++i) {
            float angle = next() * 6.2831853f, speed = 1 + 2 * next();
            bodies.push_back({{next() * kArenaW, next() * kArenaH},
                              {speed * std::cos(angle), speed * std::sin(angle)}});
        }
    }
};

struct ZoneCounter : Component {
    ENGINE_COMPONENT(ZoneCounter)
    static inline long long entries = 0;
    void OnTriggerEnter(Collider&) override { ++entries; }
    void OnTriggerExit(Collider&) override { ++entries; }
};

// projectiles: the moving circles are triggers and the zones solid blocks.
void BuildEngine(World& world, const Layout& layout, bool projectiles) {
    RunOptions ro;
    ro.headless = true;
    InstallServices(world, ro);
    world.Registry().Add<ZoneCounter>();
    world.Time().fixedDeltaTime = kStep;
    Physics::Get().LoadLayers(
        Json::parse(R"({"layers": ["Default", "Mover", "Zone"], "ignore": [["Mover", "Mover"]]})"),
        "bench");
    int zoneLayer = world.LayerIndex("Zone"), moverLayer = world.LayerIndex("Mover");
    for (Vec2 z : layout.zones) {
        auto& o = world.CreateObject("Zone");
        o.SetLayer(zoneLayer);
        o.SetPosition(z);
        auto& c = o.AddComponent<BoxCollider2D>();
        c.SetSize({kZoneSize, kZoneSize});
        c.SetTrigger(!projectiles);
    }
    for (const auto& b : layout.bodies) {
        auto& o = world.CreateObject("Mover");
        o.SetLayer(moverLayer);
        o.SetPosition(b.pos);
        auto& rb = o.AddComponent<Rigidbody2D>();
        rb.SetFixedRotation(true);
        rb.SetVelocity(b.vel);
        auto& circle = o.AddComponent<CircleCollider2D>();
        circle.SetRadius(kBodyRadius);
        circle.SetTrigger(projectiles);
        o.AddComponent<ZoneCounter>();
    }
}

// Args: moving bodies, projectile scene (0: solid movers through trigger zones).
void BM_PhysicsFrameAgainstBareBox2D(benchmark::State& state) {
    const bool projectiles = state.range(1) != 0;
    Layout layout(static_cast<int>(state.range(0)));
    WorldOptions wo;
    wo.headless = true;
    wo.fixedFrameTime = kStep;
    World world(wo);
    BuildEngine(world, layout, projectiles);
    // First frame: shapes are made and the broad phase filled; then the bare copy and its step.
    world.Frame();
    b2World bare(b2Vec2(0, 0));
    bench::Mirror mirror;
    if (!bench::MirrorEngineBodies(bare, &mirror)) return state.SkipWithError("too many layers");
    bare.Step(float(kStep), 8, 3);
    ZoneCounter::entries = 0;

    long long pairs = 0, barePairs = 0;
    const long long frames = bench::TimeAgainstBareBox2D(state, world, bare, mirror, kStep, [&] {
        pairs += Physics::Get().TouchingPairCount();
        barePairs += bench::TouchingContacts(bare);
    });
    state.counters["touching"] = double(pairs) / double(frames);
    state.counters["bare_touching"] = double(barePairs) / double(frames);
    state.counters["entries_per_frame"] = double(ZoneCounter::entries) / double(frames);
}
// 600 frames (10 s of play): the bodies cross several zones each and stay in the arena.
BENCHMARK(BM_PhysicsFrameAgainstBareBox2D)
    ->Args({1000, 0})
    ->Args({500, 1})
    ->Args({2000, 1})
    ->Args({5000, 1})
    ->Args({10000, 1})
    ->Args({20000, 1})
    ->Iterations(600)
    ->Unit(benchmark::kMillisecond);

// Removing many bodies in one frame: N shots (a body and a trigger circle each, every one
// touching a small zone of its own) hidden (second arg 0) or destroyed (1) at once, the frame
// that removes them timed (its step and the end entries included). Counter "us_per_removal"
// should stay flat as N grows; a cost per removal that grows with N means some list is
// searched once per removed body.
void BM_RemoveManyBodiesAtOnce(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    const bool destroy = state.range(1) != 0;
    double seconds = 0;
    for (auto _ : state) {
        state.PauseTiming();
        WorldOptions wo;
        wo.headless = true;
        wo.fixedFrameTime = kStep;
        World world(wo);
        RunOptions ro;
        ro.headless = true;
        InstallServices(world, ro);
        world.Time().fixedDeltaTime = kStep;
        std::vector<GameObject*> shots;
        for (int i = 0; i < count; ++i) {
            const Vec2 at{float(i % 200) * 2, float(i / 200) * 2};
            auto& zone = world.CreateObject("Zone");
            zone.SetPosition(at);
            zone.AddComponent<BoxCollider2D>();
            auto& o = world.CreateObject("Shot");
            o.SetPosition(at);
            o.AddComponent<Rigidbody2D>().SetVelocity({0.1f, 0});
            o.AddComponent<CircleCollider2D>().SetTrigger(true);
            shots.push_back(&o);
        }
        world.Frame();
        world.Frame();
        auto t0 = std::chrono::steady_clock::now();
        state.ResumeTiming();
        for (GameObject* o : shots)
            if (destroy)
                world.Destroy(*o);
            else
                o->SetActive(false);
        world.Frame();
        state.PauseTiming();
        seconds += std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count();
        state.ResumeTiming();
    }
    state.counters["us_per_removal"] = seconds * 1e6 / double(state.iterations()) / double(count);
}
BENCHMARK(BM_RemoveManyBodiesAtOnce)
    ->ArgsProduct({{1000, 4000, 16000}, {0, 1}})
    ->Iterations(3)
    ->Unit(benchmark::kMillisecond);

}  // namespace
