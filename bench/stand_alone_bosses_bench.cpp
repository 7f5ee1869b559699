// The busiest moments of the two stand-alone bosses on their rush arenas, headless (game logic
// and physics): the PenekKing's root rain at full density (Xfast 5, the volley attack) and
// Beatrix's star attack, each beside the same frames with the boss's objects removed after
// every frame. Counters: the live objects of the boss at the timed frames and in the world.
#include <benchmark/benchmark.h>

#include <string>

#include "bosses/beatrix.h"
#include "bosses/penek_king.h"
#include "hero/character1.h"

#include "game_level.h"

namespace {

struct Arena : bench::GameLevel {
    explicit Arena(int scene) : GameLevel(scene) { world.Frames(2); }
    // Objects whose names start with one of `prefixes`, alive and not yet going.
    int Count(std::initializer_list<const char*> prefixes) {
        int n = 0;
        for (auto& o : world.AllObjects()) {
            if (!o->Alive() || o->DestroyPending() || o->IsTemplate()) continue;
            for (const char* p : prefixes)
                if (o->Name().rfind(p, 0) == 0) {
                    ++n;
                    break;
                }
        }
        return n;
    }
    void Remove(std::initializer_list<const char*> prefixes) {
        for (auto& o : world.AllObjects()) {
            if (!o->Alive() || o->DestroyPending() || o->IsTemplate()) continue;
            for (const char* p : prefixes)
                if (o->Name().rfind(p, 0) == 0) world.Destroy(*o);
        }
    }
    int Live() {
        int n = 0;
        for (auto& o : world.AllObjects())
            n += o->Alive() && !o->IsTemplate() ? 1 : 0;
        return n;
    }
};

// Seeds the generator so that the king's next attack draw gives `type`.
void SeedAttack(int type) {
    for (unsigned long long seed = 1;; ++seed) {
        engine::Random::Seed(seed);
        if (engine::Random::R(1, 5) == type) {
            engine::Random::Seed(seed);
            return;
        }
    }
}

// Root rain: the volley attack at Xfast 5 (13 volleys of 8 or 9 roots, one a second), the hero
// kept alive; arg 1 removes the roots after every frame.
void BM_PenekKingRootRain(benchmark::State& state) {
    const bool removed = state.range(0) == 1;
    Arena a(100);
    if (!a.ok) {
        state.SkipWithError("scene 100 did not load");
        return;
    }
    PenekKing& king = a.world.Find("PenekKing")->RequireComponent<PenekKing>();
    auto startRain = [&] {
        king.StopAllCoroutines();
        king.Xfast = 5;
        king.Lifes = 25;
        SeedAttack(3);
        king.Active = true;
    };
    startRain();
    a.world.Frames(60 * 4);  // into the rain: the first roots are up and striking
    long long roots = 0, live = 0, frames = 0;
    for (auto _ : state) {
        a.world.Frame();
        state.PauseTiming();
        Character1::HP = 100;
        if (king.Active) startRain();
        roots += a.Count({"KorenBullet1"});
        live += a.Live();
        ++frames;
        if (removed) a.Remove({"KorenBullet1"});
        state.ResumeTiming();
    }
    state.counters["roots"] = double(roots) / double(frames);
    state.counters["objects"] = double(live) / double(frames);
}
BENCHMARK(BM_PenekKingRootRain)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

// The star attack of phase 2 (five rounds of eight stars and a heal, the bog fading in and
// out), restarted when it ends; arg 1 removes her shots and heals after every frame.
void BM_BeatrixStarAttack(benchmark::State& state) {
    const bool removed = state.range(0) == 1;
    Arena a(101);
    if (!a.ok) {
        state.SkipWithError("scene 101 did not load");
        return;
    }
    Beatrix& witch = a.world.Find("Beatrix")->RequireComponent<Beatrix>();
    auto startStar = [&] {
        witch.StopAllCoroutines();
        witch.Stage = 2;
        witch.StageCount = 0;
        witch.Lifes = 8;
        witch.CanDoDamage = true;
    };
    startStar();
    a.world.Frames(60 * 8);  // faded in, two rounds of stars in flight
    long long shots = 0, live = 0, frames = 0;
    for (auto _ : state) {
        a.world.Frame();
        state.PauseTiming();
        Character1::HP = 100;
        if (witch.CanDoDamage || witch.StageCount > 1) startStar();
        shots += a.Count({"BeatrixStar", "MonsterHeal"});
        live += a.Live();
        ++frames;
        if (removed) a.Remove({"BeatrixStar", "MonsterHeal"});
        state.ResumeTiming();
    }
    state.counters["shots"] = double(shots) / double(frames);
    state.counters["objects"] = double(live) / double(frames);
}
BENCHMARK(BM_BeatrixStarAttack)->Arg(0)->Arg(1)->Unit(benchmark::kMicrosecond);

}  // namespace
