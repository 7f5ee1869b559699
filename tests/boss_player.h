// A player for whole boss fights on the real frame loop: it steers the hero through the touch
// sticks, keeps away from the boss and its shots, takes heals when hurt, and while the heart is
// out stands level with it and throws magic swords at it. At the end it either strikes the
// waiting heart once more (kill) or walks away (spare).
#pragma once

#include <cmath>
#include <functional>
#include <string>

#include "bosses/base_boss_class.h"
#include "bosses/nokturne.h"
#include "fixture.h"
#include "hero/aim.h"
#include "hero/character1.h"
#include "hero/joystick.h"
#include "hero/move_script.h"
#include "hero/spells.h"
#include "platform/world.h"
#include "state/scene_switch.h"
#include "world/step_trigger.h"

namespace boss_test {

class BossPlayer {
  public:
    static constexpr int kSword = 2;

    struct Room {
        float halfW = 6.2f, halfH = 2.9f;  // where the hero may stand
    };

    BossPlayer(testing_support::TestWorld& tw, bool kill) : tw_(tw), kill_(kill) {}

    int hits = 0;  // swords thrown at a shown heart
    long long frames = 0;

    BaseBossClass* Boss() {
        for (auto* b : tw_.World().FindObjectsOfType<BaseBossClass>())
            return b;
        return nullptr;
    }

    // Picks the sword slot, so every cast is a magic sword.
    static void SelectSword() {
        for (int i = 0; i < Spells::kSlots; ++i)
            if (Spells::SpellsList[i] == kSword) Spells::Pointer = i;
    }

    // Walks toward `to` this frame; false when the hero is there.
    bool WalkTo(engine::Vec2 to, float near = 0.25f) {
        engine::GameObject* hero = tw_.World().FindWithTag("Player");
        if (!hero || !moveScript::JStick) return false;
        engine::Vec2 d = to - hero->Position().XY();
        if (d.Length() < near) {
            moveScript::JStick->input = {};
            return false;
        }
        moveScript::JStick->input = d.Normalized();
        return true;
    }

    // Walks toward `to` until `arrived`, stepping aside for `asideFrames` whenever the hero has
    // not moved for half a second (a pillar, a boss's body); false when `maxFrames` run out.
    bool WalkAround(engine::Vec2 to, const std::function<bool()>& arrived, int maxFrames,
                    int asideFrames = 40) {
        engine::Vec2 last{1e9f, 1e9f}, side;
        int aside = 0;
        for (int f = 0; f < maxFrames; ++f) {
            if (arrived()) return true;
            engine::GameObject* hero = tw_.World().FindWithTag("Player");
            engine::Vec2 at = hero ? hero->Position().XY() : engine::Vec2{};
            if (aside > 0) {
                --aside;
                WalkTo(at + side, 0.f);
            } else {
                WalkTo(to, 0.f);
                if (f % 30 == 0) {
                    if ((at - last).Length() < 0.2f) {
                        engine::Vec2 d = (to - at).Normalized();
                        side = (f / 30) % 2 ? engine::Vec2{-d.y, d.x} : engine::Vec2{d.y, -d.x};
                        aside = asideFrames;
                    }
                    last = at;
                }
            }
            tw_.Step();
        }
        return arrived();
    }

    // One frame of the fight.
    void Frame() {
        ++frames;
        engine::World& world = tw_.World();
        engine::GameObject* hero = world.FindWithTag("Player");
        BaseBossClass* boss = Boss();
        if (!hero || !moveScript::JStick || !moveScript::AimJStick || !boss) {
            tw_.Step();
            return;
        }
        SelectSword();
        engine::Vec2 at = hero->Position().XY();
        engine::Vec2 walk = Avoid(*boss, at);
        // In a rush, the start zone first.
        if (boss->BossModeFlag) {
            if (ActiveOnStep* zone = boss->BossModeActivator.TryGet())
                walk = (zone->Object().Position().XY() - at).Normalized();
        }
        MonsterLife* heart = boss->MonsterLife.TryGet();
        bool heartOut = heart && heart->Object().ActiveInHierarchy() && boss->Alive;
        bool waiting = boss->Defeated && boss->Alive;
        if (waiting && !kill_) {
            // Walk away from the boss to spare it: to the corner farthest from it.
            engine::Vec2 b = boss->Object().Position().XY();
            engine::Vec2 corner{b.x > 0 ? -room.halfW : room.halfW,
                                b.y > 0 ? -room.halfH : room.halfH};
            walk = (corner - at).Length() > 0.2f ? (corner - at).Normalized() : engine::Vec2{};
        } else if (heartOut) {
            walk = Throw(*heart, at, walk);
        } else if (Character1::HP < 60) {
            if (engine::GameObject* heal = NearestHeal(at))
                walk = (heal->Position().XY() - at).Normalized();
        }
        if (held_ > 0 && --held_ == 0) hero->RequireComponent<Aim>().Shooting();
        moveScript::JStick->input = walk.Length() > 0 ? walk.Normalized() : walk;
        tw_.Step();
    }

    Room room;

  private:
    engine::GameObject* NearestHeal(engine::Vec2 at) {
        engine::GameObject* best = nullptr;
        float bestD = 1e9f;
        for (const char* tag : {"Heal", "Life"})
            for (engine::GameObject* h : tw_.World().FindAllWithTag(tag)) {
                float d = (h->Position().XY() - at).Length();
                if (d < bestD) bestD = d, best = h;
            }
        return best;
    }

    // Keep 4 to 5 units from the boss, circling, away from shots and off the walls.
    engine::Vec2 Avoid(BaseBossClass& boss, engine::Vec2 at) {
        engine::Vec2 to = boss.Object().Position().XY() - at;
        float d = to.Length();
        engine::Vec2 side{-to.y, to.x};
        engine::Vec2 walk;
        if (d < 4.f)
            walk = (to * -1.f).Normalized() + side.Normalized() * (circle_ ? 0.6f : -0.6f);
        else if (d > 5.5f)
            walk = to.Normalized();
        else
            walk = side.Normalized() * (circle_ ? 1.f : -1.f);
        for (engine::GameObject* shot : tw_.World().FindAllWithTag("bullets")) {
            engine::Vec2 off = at - shot->Position().XY();
            float sd = off.Length();
            if (sd < 1.6f && sd > 1e-3f) walk += off.Normalized() * ((1.6f - sd) * 3);
        }
        // Pillars in flight or orbit are dangerous too.
        for (NocturnePillar* p : tw_.World().FindObjectsOfType<NocturnePillar>()) {
            if (!p->Danger) continue;
            engine::Vec2 off = at - p->Object().Position().XY();
            float sd = off.Length();
            if (sd < 2.5f && sd > 1e-3f) walk += off.Normalized() * ((2.5f - sd) * 3);
        }
        if (std::fabs(at.x) > room.halfW - 0.4f || std::fabs(at.y) > room.halfH - 0.3f) {
            if (frames - lastTurn_ > 40) circle_ = !circle_, lastTurn_ = frames;
        }
        if (at.x < -room.halfW && walk.x < 0.4f) walk.x = 0.8f;
        if (at.x > room.halfW && walk.x > -0.4f) walk.x = -0.8f;
        if (at.y < -room.halfH && walk.y < 0.4f) walk.y = 0.8f;
        if (at.y > room.halfH && walk.y > -0.4f) walk.y = -0.8f;
        return walk.Normalized();
    }

    // Stand three units from the heart along one of the eight stick directions and throw.
    engine::Vec2 Throw(MonsterLife& heart, engine::Vec2 at, engine::Vec2 walk) {
        Aim& aim = tw_.World().FindWithTag("Player")->RequireComponent<Aim>();
        if (held_ > 0) return {};
        const engine::Vec2 h = heart.Object().Position().XY();
        engine::Vec2 spot, dir;
        float best = 1e9f;
        for (int i = 0; i < 8; ++i) {
            float a = static_cast<float>(i) * 3.14159265f / 4;
            engine::Vec2 d{std::round(std::cos(a)), std::round(std::sin(a))};
            engine::Vec2 s = h + d.Normalized() * 2.8f;
            if (std::fabs(s.x) > room.halfW || std::fabs(s.y) > room.halfH) continue;
            float cost = (s - at).Length();
            if (cost < best) best = cost, spot = s, dir = d;
        }
        if (best > 1e8f) return walk;
        if ((spot - at).Length() > 0.25f) return (spot - at).Normalized();
        if (frames - lastThrow_ < 75) return {};  // a new cast removes a flying sword
        // The stick is read by the hero's own frame: aim first, cast a few frames later.
        engine::Vec2 want = (dir * -1.f).Normalized();
        if (moveScript::AimJStick->input != want || aimFrames_ < 3) {
            if (moveScript::AimJStick->input != want) aimFrames_ = 0;
            moveScript::AimJStick->input = want;
            ++aimFrames_;
            return {};
        }
        aim.Aiming();
        held_ = 8;
        aimFrames_ = 0;
        lastThrow_ = frames;
        ++hits;
        return {};
    }

    testing_support::TestWorld& tw_;
    bool kill_;
    int held_ = 0;
    int aimFrames_ = 0;
    bool circle_ = true;
    long long lastThrow_ = -100, lastTurn_ = 0;
};

}  // namespace boss_test
