// The Duke's densest attack: his hall (the real scene) 3.5 s into the final attack, when all of
// its 120 projectiles fly at once around the hero with the hit-box shown; and the same frame
// with the Duke's projectiles removed. Counters: live objects and live projectiles.
#include <benchmark/benchmark.h>

#include "bosses/duke/duke.h"
#include "hero/character1.h"

#include "game_level.h"

namespace {

constexpr int kHall = 77;

struct Hall : bench::GameLevel {
    Duke* duke = nullptr;

    Hall() : GameLevel(kHall) {
        if (!ok) return;
        world.Frames(2);
        for (auto& o : world.AllObjects())
            if (auto* d = o->GetComponent<Duke>()) duke = d;
        if (!duke) return;
        // The fight is on (the Duke shown), then the final attack alone.
        duke->Object().SetActive(true);
        world.Frames(2);
        duke->StopAllCoroutines();
        duke->Active = false;
        Character1::HP = 1 << 30;
        duke->StartCoroutine(duke->FinalAttack(12));
        world.Frames(210);  // past the last volley: every projectile is live
    }
    double Shots() const { return double(world.FindAllWithTag("bullets").size()); }
    double Objects() const {
        double n = 0;
        for (auto& o : world.AllObjects())
            n += o->Alive();
        return n;
    }
};

void Run(benchmark::State& state, bool withShots) {
    Hall hall;
    if (!hall.duke) return state.SkipWithError("the hall or its Duke did not load");
    if (!withShots)
        for (engine::GameObject* shot : hall.world.FindAllWithTag("bullets"))
            hall.world.Destroy(*shot);
    hall.world.Frame();
    state.counters["live_objects"] = hall.Objects();
    state.counters["live_projectiles"] = hall.Shots();
    for (auto _ : state)
        hall.world.Frame();
}

void BM_DukeFinalAttackFrame(benchmark::State& state) {
    Run(state, true);
}
void BM_DukeFinalAttackFrameWithoutProjectiles(benchmark::State& state) {
    Run(state, false);
}
// 60 frames (1 s): the first projectiles of the attack live 5 s, so all stay live.
BENCHMARK(BM_DukeFinalAttackFrame)->Iterations(60)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_DukeFinalAttackFrameWithoutProjectiles)->Iterations(60)->Unit(benchmark::kMicrosecond);

}  // namespace
