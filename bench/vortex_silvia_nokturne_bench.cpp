// The densest moment of each of three boss fights in its rush arena (game logic and physics,
// headless): Vortex's star bursts of its final attack, Silvia's final rings, Nokturne with every
// pillar flung and two volleys of chains out. Each is timed beside the same arena with the
// boss's objects removed; counter "objects" is the live object count of the frame timed.
#include <benchmark/benchmark.h>

#include <string>

#include "bosses/base_boss_class.h"
#include "bosses/nokturne.h"
#include "hero/character1.h"
#include "platform/world.h"

#include "game_level.h"

using namespace engine;

namespace {

constexpr double kStep = 1.0 / 60.0;

struct Arena : bench::GameLevel {
    explicit Arena(int scene) : GameLevel(scene) {
        world.Frame();
        Character1::HP = 1 << 30;
        // Onto the start zone: the fight begins.
        if (GameObject* zone = world.Find("RushStart"))
            world.FindWithTag("Player")->SetPosition(zone->Position().XY());
        for (int i = 0; i < 5; ++i)
            world.Frame();
    }
    BaseBossClass& Boss() { return *world.FindObjectsOfType<BaseBossClass>().front(); }
    int Live() {
        int n = 0;
        for (auto& o : world.AllObjects())
            if (o->Alive() && !o->IsTemplate() && o->ActiveInHierarchy()) ++n;
        return n;
    }
    // Removes the boss, its shots and its props.
    void RemoveBossObjects() {
        for (GameObject* shot : world.FindAllWithTag("bullets"))
            world.Destroy(*shot);
        for (auto* p : world.FindObjectsOfType<NocturnePillar>())
            world.Destroy(p->Object());
        world.Destroy(Boss().Object());
        world.Frame();
    }
};

// Brings the arena to its densest frame.
void Densest(Arena& a, int scene) {
    BaseBossClass& boss = a.Boss();
    boss.StopAllCoroutines();
    if (scene == 106) {
        // Every pillar flung at the hero, two volleys of chains on their way.
        for (auto* p : a.world.FindObjectsOfType<NocturnePillar>())
            p->GoToHero();
        Vec2 hero = a.world.FindWithTag("Player")->Position().XY();
        for (int i = 0; i < 8; ++i) {
            a.world.Instantiate(*boss.Bullets[0], Vec2{hero.x - 2 + 0.5f * i, 6.5f});
            a.world.Instantiate(*boss.Bullets[2], Vec2{hero.x - 2 + 0.5f * i, -3.5f});
        }
        for (int i = 0; i < 10; ++i)
            a.world.Frame();
        return;
    }
    // The final attack at two lives, up to its busiest stretch.
    boss.Lifes = 2;
    boss.Active = true;
    double until = scene == 102 ? 19.0 : 14.0;  // Vortex: well into the bursts; Silvia: rings
    for (int f = 0; f < static_cast<int>(until / kStep); ++f)
        a.world.Frame();
}

void Run(benchmark::State& state, int scene, bool withBoss) {
    Arena a(scene);
    Densest(a, scene);
    if (!withBoss) a.RemoveBossObjects();
    state.counters["objects"] = a.Live();
    for (auto _ : state)
        a.world.Frame();
}

void BM_VortexFinalBursts(benchmark::State& s) {
    Run(s, 102, true);
}
void BM_VortexArenaEmpty(benchmark::State& s) {
    Run(s, 102, false);
}
void BM_SilviaFinalRings(benchmark::State& s) {
    Run(s, 103, true);
}
void BM_SilviaArenaEmpty(benchmark::State& s) {
    Run(s, 103, false);
}
void BM_NokturnePillarsAndChains(benchmark::State& s) {
    Run(s, 106, true);
}
void BM_NokturneArenaEmpty(benchmark::State& s) {
    Run(s, 106, false);
}

}  // namespace

BENCHMARK(BM_VortexFinalBursts)->Iterations(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_VortexArenaEmpty)->Iterations(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SilviaFinalRings)->Iterations(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SilviaArenaEmpty)->Iterations(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NokturnePillarsAndChains)->Iterations(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_NokturneArenaEmpty)->Iterations(60)->Unit(benchmark::kMicrosecond);
