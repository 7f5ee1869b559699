// Whole fights on the real frame loop and level data: a player who keeps his distance, waits for
// a monster's heart and throws magic swords at it, then walks to the way on. Through the monster
// wing of part 1 (scenes 3 to 5) and the Enemy's arena of part 2 (scenes 27 and 28).
#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "hero/aim.h"
#include "hero/character1.h"
#include "hero/joystick.h"
#include "hero/move_script.h"
#include "hero/spells.h"
#include "platform/physics.h"
#include "state/event_saving_system.h"
#include "state/scene_switch.h"
#include "world/base_monster_class.h"
#include "world/monster_life.h"
#include "world_test_support.h"

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr int kSword = 2;

// The door each scene is left by: the wing's round 2, 3, 4, 5 and back to 2; part 2's gate
// and arena.
const std::map<int, int> kRound = {{2, 3}, {3, 4}, {4, 5}, {5, 2}, {27, 28}, {28, 27}};

// Steers the hero through the touch sticks and the fire control, one frame at a time.
class Player {
  public:
    explicit Player(testing_support::TestWorld& tw) : tw_(tw) {}

    // One frame of play toward the exit that loads `nextScene` once no monster is left.
    void Frame(int nextScene) {
        ++frames_;
        engine::World& world = tw_.World();
        GameObject* hero = world.FindWithTag("Player");
        if (!hero || !moveScript::JStick || !moveScript::AimJStick) {
            tw_.Step();
            return;
        }
        Vec2 at = hero->Position().XY();
        BaseMonsterClass* target = Nearest(at);
        Vec2 walk{};
        if (!target) {
            if (GameObject* exit = ExitTo(nextScene))
                walk = (exit->Position().XY() - at).Normalized();
        } else {
            Vec2 to = target->Object().Position().XY() - at;
            float d = to.Length();
            Vec2 side{-to.y, to.x};
            // Keep in sight (so it stays engaged and pauses with its heart out) but out of reach.
            if (d < 3.4f)
                walk = (to * -1.f).Normalized();
            else if (d > 4.2f)
                walk = to.Normalized();
            else
                walk = side.Normalized() * (circle_ ? 1.f : -1.f);
            // Near the room's edge: circle the other way round.
            if (std::fabs(at.x) > 5.5f || std::fabs(at.y) > 2.6f) circle_ = !circle_;
            walk = Throw(*target, at, walk);
        }
        // Step round the shots and ink on the floor.
        if (walk.Length() > 0) {
            Vec2 push{};
            for (GameObject* shot : world.FindAllWithTag("bullets")) {
                Vec2 off = at - shot->Position().XY();
                float d = off.Length();
                if (d < 1.4f && d > 1e-3f) push += off.Normalized() * ((1.4f - d) * 3);
            }
            walk = (walk + push).Normalized();
        }
        // Caught on a pillar or a wall: sidestep for a while.
        if (escape_ > 0) {
            --escape_;
            walk = escapeDir_;
        } else if (frames_ % 20 == 0) {
            if (walk.Length() > 0 && (at - lastAt_).Length() < 0.2f) {
                escape_ = 30;
                escapeDir_ = Vec2{-walk.y, walk.x} * (circle_ ? 1.f : -1.f);
                circle_ = !circle_;
            }
            lastAt_ = at;
        }
        // While fighting, stay off the walls and out of the exits.
        if (target) {
            if (at.x < -5.0f && walk.x < 0.3f) walk.x = 0.6f;
            if (at.x > 5.0f && walk.x > -0.3f) walk.x = -0.6f;
            if (at.y < -2.5f && walk.y < 0.3f) walk.y = 0.6f;
            if (at.y > 2.5f && walk.y > -0.3f) walk.y = -0.6f;
            walk = walk.Normalized();
        }
        moveScript::JStick->input = walk;
        tw_.Step();
    }

    // Plays along the round of scenes (a step back through the wrong door is walked again) until
    // the scene `goal` has been loaded; false when the budget ran out or the hero died.
    bool PlayTo(int goal, int maxFrames) {
        for (int f = 0; f < maxFrames; ++f) {
            if (Character1::HP <= 0) return false;
            int scene = tw_.World().ActiveScene();
            if (scene == goal && !tw_.World().SceneLoadPending()) {
                tw_.Step(5);
                return true;
            }
            auto hop = kRound.find(scene);
            Frame(hop == kRound.end() ? goal : hop->second);
        }
        return false;
    }

  private:
    BaseMonsterClass* Nearest(Vec2 at) {
        BaseMonsterClass* best = nullptr;
        float bestD = 1e9f;
        for (auto* m : tw_.World().FindObjectsOfType<BaseMonsterClass>()) {
            if (m->Died) continue;
            float d = (m->Object().Position().XY() - at).Length();
            if (d < bestD) {
                bestD = d;
                best = m;
            }
        }
        return best;
    }

    GameObject* ExitTo(int scene) {
        for (auto* l : tw_.World().FindObjectsOfType<Level>())
            if (l->NextLvlNum == scene) return &l->Object();
        return nullptr;
    }

    // While the heart is out: stand level with it, three units to its side, and throw a sword
    // straight along x (the stick snaps to eight directions). Returns where to walk.
    Vec2 Throw(BaseMonsterClass& m, Vec2 at, Vec2 walk) {
        Aim& aim = tw_.World().FindWithTag("Player")->RequireComponent<Aim>();
        if (held_ > 0) {
            if (--held_ == 0) aim.Shooting();
            return {};
        }
        MonsterLife* heart = m.MonsterLife.TryGet();
        if (!heart || !heart->Object().ActiveInHierarchy()) return walk;
        const auto line =
            world_test::NearestThrowLine(heart->Object().Position().XY(), at, {5.6f, 2.9f});
        if (!line) return walk;
        const auto [spot, dir] = *line;
        if ((spot - at).Length() > 0.2f) return (spot - at).Normalized();
        if (frames_ - lastThrow_ < 80) return {};  // a new cast removes flying swords
        moveScript::AimJStick->input = (dir * -1.f).Normalized();
        aim.Aiming();
        held_ = 25;
        lastThrow_ = frames_;
        return {};
    }

    testing_support::TestWorld& tw_;
    long long frames_ = 0, lastThrow_ = -100;
    int held_ = 0;
    bool circle_ = true;
    int escape_ = 0;
    Vec2 escapeDir_, lastAt_;
};

// A new part with the full health its first room's shrine or heals give before any threat.
void StartPart(int part, int scene) {
    EventSavingSystem::NewGame(part);
    Character1::HP = 100;
    EventSavingSystem::ThisLvl = scene;
    Spells::SpellsList = {kSword, 0, 0, 0, 0};
    Spells::Pointer = 0;
}

}  // namespace

TEST(WingEndToEnd, FightsThroughTheMonsterWingToItsExitAlive) {
    testing_support::TestWorld tw;
    StartPart(1, 3);
    ASSERT_TRUE(tw.LoadScene(3));
    Player p(tw);
    ASSERT_TRUE(p.PlayTo(4, 60 * 120)) << "hall: HP " << Character1::HP;
    ASSERT_TRUE(p.PlayTo(5, 60 * 120)) << "pool: HP " << Character1::HP;
    ASSERT_TRUE(p.PlayTo(2, 60 * 180)) << "end: HP " << Character1::HP;
    EXPECT_GT(Character1::HP, 0);
    EXPECT_TRUE(EventSavingSystem::HeroWasHere[3]);
    EXPECT_TRUE(EventSavingSystem::HeroWasHere[5]);
    // Every engagement was released on the way out.
    EXPECT_EQ(Character1::AlertCount(), 0);
    EXPECT_FALSE(EventSavingSystem::UsedEvents[16]);
}

TEST(WingEndToEnd, KillsTheEnemyOfPartTwoAndRecordsItsEvent) {
    testing_support::TestWorld tw;
    StartPart(2, 27);
    ASSERT_TRUE(tw.LoadScene(27));
    EXPECT_TRUE(tw.World().FindWithTag("Player"));
    EXPECT_TRUE(tw.Find("AudioSystem"));
    EXPECT_FALSE(EventSavingSystem::UsedEvents[16]);
    Player p(tw);
    ASSERT_TRUE(p.PlayTo(28, 60 * 30));
    ASSERT_TRUE(p.PlayTo(27, 60 * 180)) << "arena: HP " << Character1::HP;
    EXPECT_TRUE(EventSavingSystem::UsedEvents[16]);
    EXPECT_GT(Character1::HP, 0);
}
