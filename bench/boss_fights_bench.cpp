// The two fights' busy stretches headless (game logic and physics): Weiss's rush arena in the
// band with his widest pool and an apparition volleying, the Procurator's in his last band;
// beside each, the same frames with the boss and everything his fight made removed. The counters
// give the live object counts.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <string>

#include "bosses/procurator.h"
#include "bosses/weiss.h"
#include "hero/character1.h"

#include "game_level.h"

namespace {

struct Arena : bench::GameLevel {
    using GameLevel::GameLevel;
    int Live() const {
        int n = 0;
        for (auto& o : world.AllObjects())
            n += o->Alive() && o->ActiveInHierarchy();
        return n;
    }
    // Onto the start zone, then `lifes` for the band and `seconds` of the fight.
    template <class Boss>
    Boss* Start(int lifes, double seconds) {
        for (int i = 0; i < 3; ++i) {
            if (auto* h = world.FindWithTag("Player")) h->SetPosition(engine::Vec2{0, -1.6f});
            world.Frame();
        }
        Boss* boss = world.FindObjectOfType<Boss>();
        if (!boss) return nullptr;
        boss->Lifes = lifes;
        Advance(seconds);
        return boss;
    }
    void Advance(double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            Character1::HP = 100;
            world.Frame();
        }
    }
    // The boss and what his fight made: his projectiles, props and heals.
    void RemoveFight(engine::GameObject& boss) {
        world.Destroy(boss);
        for (const char* tag : {"bullets", "Life"})
            for (auto* o : world.FindAllWithTag(tag))
                world.Destroy(*o);
        for (auto* o : world.FindObjectsOfType<WeissAppears>())
            world.Destroy(o->Object());
        for (auto* o : world.FindObjectsOfType<Tommygun>())
            world.Destroy(o->Object().Root());
        world.Frame();
    }
};

void Run(benchmark::State& state, Arena& a) {
    int peak = 0;
    long long sum = 0, frames = 0;
    for (auto _ : state) {
        Character1::HP = 100;
        a.world.Frame();
        const int live = a.Live();
        peak = std::max(peak, live);
        sum += live;
        ++frames;
    }
    state.counters["live_objects_mean"] = frames ? static_cast<double>(sum) / frames : 0;
    state.counters["live_objects_peak"] = peak;
}

// Weiss at 94 lives: six attacks in the pool; an apparition keeps volleying beside them.
void WeissBusy(benchmark::State& state, bool removed) {
    Arena a(104);
    if (!a.ok) return state.SkipWithError("scene 104 did not load");
    Weiss* boss = a.Start<Weiss>(94, 4);
    if (!boss) return state.SkipWithError("no Weiss");
    boss->StartCoroutine(boss->Attack7());
    boss->StartCoroutine(boss->Attack6());
    a.Advance(2);
    if (removed) a.RemoveFight(boss->Object());
    Run(state, a);
}
void BM_WeissBusiest(benchmark::State& state) {
    WeissBusy(state, false);
}
void BM_WeissBusiestWithoutTheFight(benchmark::State& state) {
    WeissBusy(state, true);
}
BENCHMARK(BM_WeissBusiest)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_WeissBusiestWithoutTheFight)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The Procurator at 55 lives, past his opening: the nine combos of his last pool.
void ProcuratorBusy(benchmark::State& state, bool removed) {
    Arena a(105);
    if (!a.ok) return state.SkipWithError("scene 105 did not load");
    Procurator* boss = a.Start<Procurator>(55, 0);
    if (!boss) return state.SkipWithError("no Procurator");
    boss->IsAFirstAttack = false;
    boss->AttackCounter = 0;
    a.Advance(6);
    if (removed) a.RemoveFight(boss->Object());
    Run(state, a);
}
void BM_ProcuratorBusiest(benchmark::State& state) {
    ProcuratorBusy(state, false);
}
void BM_ProcuratorBusiestWithoutTheFight(benchmark::State& state) {
    ProcuratorBusy(state, true);
}
BENCHMARK(BM_ProcuratorBusiest)->Unit(benchmark::kMicrosecond)->Iterations(600);
BENCHMARK(BM_ProcuratorBusiestWithoutTheFight)->Unit(benchmark::kMicrosecond)->Iterations(600);

}  // namespace
