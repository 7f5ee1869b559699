// The engine's frame and a bare Box2D step holding the same bodies, timed side by side.
#pragma once

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <chrono>
#include <map>
#include <vector>

#include "platform/physics.h"
#include "platform/world.h"

namespace bench {

// Fills an empty bare world with a copy of every body and fixture the engine's physics holds
// now: type, placement, velocities, damping, flags and mass of each body; shape, sensor,
// density, friction and restitution of each fixture, created in the engine's order. The layer
// table becomes plain category and mask bits, so the same pairs meet without the engine's
// filter call. What is left between the two is the engine's own work. False when more than 16
// layers are in use.
inline bool MirrorEngineBodies(b2World& into) {
    const engine::Physics& physics = engine::Physics::Get();
    const b2World& from = physics.Box2DWorld();
    std::vector<const b2Body*> bodies;
    for (const b2Body* b = from.GetBodyList(); b; b = b->GetNext())
        bodies.push_back(b);
    std::map<int, uint16_t> bit;
    for (const b2Body* b : bodies)
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext()) {
            int layer = physics.FixtureLayer(*f);
            if (bit.count(layer)) continue;
            if (bit.size() == 16) return false;
            bit[layer] = uint16_t(1u << bit.size());
        }
    auto mask = [&](int layer) {
        uint16_t m = 0;
        for (auto& [other, b] : bit)
            if (physics.LayersMeet(layer, other)) m |= b;
        return m;
    };
    into.SetAllowSleeping(from.GetAllowSleeping());
    into.SetGravity(from.GetGravity());
    into.SetContinuousPhysics(from.GetContinuousPhysics());
    into.SetWarmStarting(from.GetWarmStarting());
    into.SetSubStepping(from.GetSubStepping());
    // Box2D lists bodies and fixtures newest first: created oldest first, like the engine's.
    for (auto it = bodies.rbegin(); it != bodies.rend(); ++it) {
        const b2Body* b = *it;
        b2BodyDef def;
        def.type = b->GetType();
        def.position = b->GetPosition();
        def.angle = b->GetAngle();
        def.linearVelocity = b->GetLinearVelocity();
        def.angularVelocity = b->GetAngularVelocity();
        def.linearDamping = b->GetLinearDamping();
        def.angularDamping = b->GetAngularDamping();
        def.allowSleep = b->IsSleepingAllowed();
        def.awake = b->IsAwake();
        def.fixedRotation = b->IsFixedRotation();
        def.bullet = b->IsBullet();
        def.enabled = b->IsEnabled();
        def.gravityScale = b->GetGravityScale();
        b2Body* body = into.CreateBody(&def);
        std::vector<const b2Fixture*> fixtures;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            fixtures.push_back(f);
        for (auto ft = fixtures.rbegin(); ft != fixtures.rend(); ++ft) {
            const b2Fixture* f = *ft;
            b2FixtureDef fd;
            fd.shape = f->GetShape();
            fd.density = f->GetDensity();
            fd.friction = f->GetFriction();
            fd.restitution = f->GetRestitution();
            fd.restitutionThreshold = f->GetRestitutionThreshold();
            fd.isSensor = f->IsSensor();
            int layer = physics.FixtureLayer(*f);
            fd.filter.categoryBits = bit[layer];
            fd.filter.maskBits = mask(layer);
            body->CreateFixture(&fd);
        }
        b2MassData md;
        b->GetMassData(&md);
        if (def.type == b2_dynamicBody) body->SetMassData(&md);
    }
    return true;
}

// Contacts of a bare world whose shapes touch (sensor overlaps included).
inline int TouchingContacts(b2World& world) {
    int n = 0;
    for (b2Contact* c = world.GetContactList(); c; c = c->GetNext())
        n += c->IsTouching() ? 1 : 0;
    return n;
}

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
