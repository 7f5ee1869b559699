// The engine's frame and a bare Box2D step holding the same bodies, timed side by side.
#pragma once

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <map>
#include <vector>

#include "platform/physics.h"
#include "platform/world.h"

namespace bench {

// Fills an empty bare world with a copy of every body and fixture the engine's physics holds
// now: type, placement, velocities, damping, flags and mass of each body; shape, sensor,
// density, friction and restitution of each fixture, created in the engine's order (bodies in
// the order Box2D made them, shapes in the order of their colliders: the broad phase's tree
// depends on it). The layer table becomes plain category and mask bits, so the same pairs meet
// without the engine's filter call. What is left between the two is the engine's own work.
// False when more than 16 layers are in use.
// Each engine body with its copy: FollowEngineMotions keeps the copies moving as the game moves
// the engine's bodies.
struct BodyCopy {
    const b2Body* engine;
    b2Body* bare;
};
struct Mirror {
    std::vector<BodyCopy> bodies;
    int engineBodyCount = 0;
};
inline bool MirrorEngineBodies(b2World& into, Mirror* mirror = nullptr) {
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
    // Bodies first, then every fixture in the order the engine made its collider (the engine
    // makes a collider's shapes at the step after it was added, not with its body), so both
    // broad-phase trees get their proxies in one order.
    std::vector<b2Body*> copies;
    struct FixtureCopy {
        unsigned long long order;
        const b2Fixture* from;
        b2Body* to;
    };
    std::vector<FixtureCopy> fixtures;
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
        std::vector<const b2Fixture*> own;
        for (const b2Fixture* f = b->GetFixtureList(); f; f = f->GetNext())
            own.push_back(f);
        for (auto ft = own.rbegin(); ft != own.rend(); ++ft)
            fixtures.push_back({physics.FixtureOrder(**ft), *ft, body});
        copies.push_back(body);
        if (mirror) mirror->bodies.push_back({b, body});
    }
    std::stable_sort(fixtures.begin(), fixtures.end(),
                     [](const FixtureCopy& x, const FixtureCopy& y) { return x.order < y.order; });
    for (const FixtureCopy& fc : fixtures) {
        const b2Fixture* f = fc.from;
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
        fc.to->CreateFixture(&fd);
    }
    for (size_t i = 0; i < copies.size(); ++i) {
        const b2Body* b = bodies[bodies.size() - 1 - i];
        b2MassData md;
        b->GetMassData(&md);
        if (b->GetType() == b2_dynamicBody) copies[i]->SetMassData(&md);
    }
    if (mirror) mirror->engineBodyCount = from.GetBodyCount();
    return true;
}

// Before a bare step (untimed): what the game did to the engine's bodies since the last one
// (velocities its scripts set, bodies its code placed or turned) is done to the copies, so both
// worlds step the same motions. False once the engine made or removed a body (the copies no
// longer match; the benches make and remove none while timed).
inline bool FollowEngineMotions(const Mirror& mirror) {
    if (engine::Physics::Get().Box2DWorld().GetBodyCount() != mirror.engineBodyCount) return false;
    for (const BodyCopy& c : mirror.bodies) {
        if (c.engine->GetLinearVelocity() != c.bare->GetLinearVelocity())
            c.bare->SetLinearVelocity(c.engine->GetLinearVelocity());
        if (c.engine->GetAngularVelocity() != c.bare->GetAngularVelocity())
            c.bare->SetAngularVelocity(c.engine->GetAngularVelocity());
        // Placed by code: the engine teleported it (both worlds step alike, so a copy that was
        // not placed sits where its body is, to rounding).
        const b2Vec2 d = c.engine->GetPosition() - c.bare->GetPosition();
        if (std::abs(d.x) > 1e-4f || std::abs(d.y) > 1e-4f ||
            c.engine->GetAngle() != c.bare->GetAngle())
            c.bare->SetTransform(c.engine->GetPosition(), c.engine->GetAngle());
        if (c.engine->IsEnabled() != c.bare->IsEnabled()) c.bare->SetEnabled(c.engine->IsEnabled());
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
// "box2d_ms" and their "ratio", and returns the frame count. `afterFrame` and the copying of the
// game's motions into the bare world run untimed.
template <class AfterFrame>
long long TimeAgainstBareBox2D(benchmark::State& state, engine::World& world, b2World& bare,
                               const Mirror& mirror, double step, AfterFrame afterFrame) {
    using Clock = std::chrono::steady_clock;
    double engineSec = 0, bareSec = 0, engineStepMs = 0, bareStepMs = 0;
    long long frames = 0;
    bool following = true;
    for (auto _ : state) {
        auto t0 = Clock::now();
        world.Frame();
        auto t1 = Clock::now();
        following = following && FollowEngineMotions(mirror);
        auto t2 = Clock::now();
        bare.Step(float(step), 8, 3);
        auto t3 = Clock::now();
        engineStepMs += engine::Physics::Get().Box2DWorld().GetProfile().step;
        bareStepMs += bare.GetProfile().step;
        engineSec += std::chrono::duration<double>(t1 - t0).count();
        bareSec += std::chrono::duration<double>(t3 - t2).count();
        afterFrame();
        ++frames;
    }
    state.counters["engine_ms"] = engineSec * 1e3 / double(frames);
    state.counters["box2d_ms"] = bareSec * 1e3 / double(frames);
    state.counters["ratio"] = engineSec / bareSec;
    // Box2D's own timing of its step in each world: how much of the gap is inside Box2D.
    state.counters["engine_step_ms"] = engineStepMs / double(frames);
    state.counters["bare_step_ms"] = bareStepMs / double(frames);
    if (!following) state.SkipWithError("the engine made or removed bodies while timed");
    return frames;
}

}  // namespace bench
