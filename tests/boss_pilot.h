// A test pilot for whole boss fights on the real scenes: it steers the hero with the movement
// stick toward a point and fires a sword shot into a heart that is shown.
#pragma once

#include <functional>
#include <string>

#include "fixture.h"
#include "hero/joystick.h"
#include "hero/move_script.h"
#include "platform/world.h"
#include "world_test_support.h"

namespace boss_test {

struct Pilot {
    testing_support::TestWorld& tw;
    int frames = 0;

    engine::GameObject& Hero() { return *tw.World().FindWithTag("Player"); }
    engine::Vec2 HeroAt() { return Hero().Position().XY(); }
    // One frame with the stick pushed toward `target` (let go when within `near`).
    void StepToward(engine::Vec2 target, float near = 0.15f) {
        engine::Vec2 d = target - HeroAt();
        if (Joystick* stick = moveScript::JStick.TryGet())
            stick->input = d.Length() > near ? d.Normalized() : engine::Vec2{};
        tw.Step();
        ++frames;
    }
    bool WalkTo(engine::Vec2 target, int maxFrames, float near = 0.15f) {
        for (int i = 0; i < maxFrames; ++i) {
            if ((target - HeroAt()).Length() <= near) {
                Release();
                return true;
            }
            StepToward(target, near);
        }
        Release();
        return false;
    }
    void Release() {
        if (Joystick* stick = moveScript::JStick.TryGet()) stick->input = {};
    }
    // Steps (stick released) until `cond` holds.
    bool Until(const std::function<bool()>& cond, int maxFrames) {
        Release();
        for (int i = 0; i < maxFrames; ++i) {
            if (cond()) return true;
            tw.Step();
            ++frames;
        }
        return cond();
    }
    // A sword shot into the heart when it is shown; true when one was fired.
    bool Fire(engine::GameObject& heart) {
        if (!heart.ActiveInHierarchy()) return false;
        engine::GameObject& shot =
            world_test::Shot(tw.World(), "PlayerBullet2", heart.Position().XY());
        shot.SetLayer(tw.World().LayerIndex("HeroProjectile"));
        tw.World().Destroy(shot, 0.1f);
        return true;
    }
};

}  // namespace boss_test
