// A player for the Duke's fights on the real frame loop: it keeps clear of the projectiles,
// fetches a herb of the arena when hurt, and whenever the Duke's heart is out stands three units
// from it and casts the selected spell at it.
#pragma once

#include <cmath>
#include <functional>

#include "bosses/duke/duke.h"
#include "fixture.h"
#include "hero/aim.h"
#include "hero/character1.h"
#include "hero/joystick.h"
#include "hero/move_script.h"
#include "platform/world.h"
#include "world_test_support.h"

namespace duke_test {

using engine::GameObject;
using engine::Vec2;

inline constexpr int kSword = 2;

class DukePlayer {
  public:
    explicit DukePlayer(testing_support::TestWorld& tw) : tw_(tw) {}

    bool strike = true;  // throws at the shown heart
    // Aims first and casts a few frames later: the hero reads the stick in his own frame, and
    // after a walk through other rooms that frame may come first, so a cast at once would fly
    // the way the stick pointed before.
    bool aimFirst = false;
    bool leaving = false;  // walks out: no arena bounds
    Vec2 rest{0, -2.5f};   // where to wait, away from the Duke
    int hits = 0;          // swords thrown

    Vec2 HeroAt() { return tw_.World().FindWithTag("Player")->Position().XY(); }
    Duke* TheDuke() {
        for (auto& o : tw_.World().AllObjects())
            if (o->Alive())
                if (auto* d = o->GetComponent<Duke>()) return d;
        return nullptr;
    }

    void Frame() {
        engine::World& world = tw_.World();
        GameObject* hero = world.FindWithTag("Player");
        if (!hero || !moveScript::JStick || !moveScript::AimJStick) {
            tw_.Step();
            return;
        }
        ++frames_;
        Vec2 at = hero->Position().XY();
        Vec2 goal = rest;
        // Hurt: to the nearest herb of the arena, as a player would.
        if (Character1::HP < 50) {
            float best = 1e9f;
            for (GameObject* herb : world.FindAllWithTag("Life"))
                if (float d = (herb->Position().XY() - at).Length(); d < best)
                    best = d, goal = herb->Position().XY();
        }
        Vec2 walk = (goal - at).Length() > 0.3f ? (goal - at).Normalized() : Vec2{};
        if (Duke* duke = TheDuke(); duke && strike) walk = Throw(*duke, at, walk);
        // Step away from what flies close by.
        if (held_ == 0) {
            Vec2 push{};
            for (GameObject* shot : world.FindAllWithTag("bullets")) {
                Vec2 off = at - shot->Position().XY();
                float d = off.Length();
                if (d < 1.6f && d > 1e-3f) push += off.Normalized() * ((1.6f - d) * 4);
            }
            if (push.Length() > 0.5f) walk = (walk + push).Normalized();
        }
        // Keep inside the arena.
        if (!leaving && at.x < -6.3f && walk.x < 0.3f) walk.x = 0.6f;
        if (!leaving && at.x > 6.3f && walk.x > -0.3f) walk.x = -0.6f;
        if (!leaving && at.y < -3.3f && walk.y < 0.3f) walk.y = 0.6f;
        if (!leaving && at.y > 3.3f && walk.y > -0.3f) walk.y = -0.6f;
        moveScript::JStick->input = walk.Length() > 0 ? walk.Normalized() : walk;
        tw_.Step();
    }
    bool PlayUntil(const std::function<bool()>& done, int maxFrames) {
        for (int f = 0; f < maxFrames; ++f) {
            if (done()) return true;
            if (Character1::HP <= 0) return false;
            Frame();
        }
        return done();
    }

  private:
    Vec2 Throw(Duke& duke, Vec2 at, Vec2 walk) {
        Aim& aim = tw_.World().FindWithTag("Player")->RequireComponent<Aim>();
        if (held_ > 0) {
            if (--held_ == 0) aim.Shooting();
            return {};
        }
        MonsterLife* heart = duke.MonsterLife.TryGet();
        if (!heart || !heart->Object().ActiveInHierarchy()) return walk;
        const auto line =
            world_test::NearestThrowLine(heart->Object().Position().XY(), at, {6.2f, 3.2f});
        if (!line) return walk;
        const auto [spot, dir] = *line;
        if ((spot - at).Length() > 0.25f) return (spot - at).Normalized();
        if (frames_ - lastThrow_ < 50) return {};
        Vec2 want = (dir * -1.f).Normalized();
        if (aimFirst && (moveScript::AimJStick->input != want || aimFrames_ < 3)) {
            if (moveScript::AimJStick->input != want) aimFrames_ = 0;
            moveScript::AimJStick->input = want;
            ++aimFrames_;
            return {};
        }
        moveScript::AimJStick->input = want;
        aimFrames_ = 0;
        aim.Aiming();
        held_ = 20;
        lastThrow_ = frames_;
        ++hits;
        return {};
    }

    testing_support::TestWorld& tw_;
    long long frames_ = 0, lastThrow_ = -100;
    int held_ = 0;
    int aimFrames_ = 0;
};

}  // namespace duke_test
