// The engine's frame and a bare Box2D step holding the same bodies, timed side by side.
#pragma once

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>

#include "platform/world.h"

namespace bench {

// One engine frame and one bare step per iteration, each timed on its own; reports "engine_ms",
// "box2d_ms" and their "ratio", and returns the frame count. `afterFrame` runs untimed.
template <class AfterFrame>
long long TimeAgainstBareBox2D(benchmark::State& state, engine::World& world, b2World& bare,
                               double step, AfterFrame afterFrame) {
    using Clock = std::chrono::steady_clock;
    double engineSec = 0, bareSec = 0;
    long long frames = 0;
    for (auto _ : state) {
        auto t0 = Clock::now();
        world.Frame();
        auto t1 = Clock::now();
        bare.Step(float(step), 8, 3);
        auto t2 = Clock::now();
        engineSec += std::chrono::duration<double>(t1 - t0).count();
        bareSec += std::chrono::duration<double>(t2 - t1).count();
        afterFrame();
        ++frames;
    }
    state.counters["engine_ms"] = engineSec * 1e3 / double(frames);
    state.counters["box2d_ms"] = bareSec * 1e3 / double(frames);
    state.counters["ratio"] = engineSec / bareSec;
    return frames;
}

}  // namespace bench
