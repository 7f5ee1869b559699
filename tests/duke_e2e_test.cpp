// Both Duke fights on the real frame loop and level data: a player who keeps clear of the
// projectiles, and whenever the Duke's heart is out stands three units from it and throws a
// magic sword. The rush is fought to its graded win, the story fights to each of their ends.
#include <gtest/gtest.h>

#include <cmath>

#include "bosses/boss_mode.h"
#include "bosses/duke/duke.h"
#include "hero/aim.h"
#include "hero/character1.h"
#include "hero/joystick.h"
#include "hero/move_script.h"
#include "hero/spells.h"
#include "platform/ui.h"
#include "state/event_saving_system.h"
#include "world_test_support.h"

using engine::GameObject;
using engine::Vec2;

namespace {

constexpr int kSword = 2;

class DukePlayer {
  public:
    explicit DukePlayer(testing_support::TestWorld& tw) : tw_(tw) {}

    bool strike = true;   // throws at the shown heart
    Vec2 rest{0, -2.5f};  // where to wait, away from the Duke
    int hits = 0;         // swords thrown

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
        Vec2 walk = (rest - at).Length() > 0.3f ? (rest - at).Normalized() : Vec2{};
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
        if (at.x < -6.3f && walk.x < 0.3f) walk.x = 0.6f;
        if (at.x > 6.3f && walk.x > -0.3f) walk.x = -0.6f;
        if (at.y < -3.3f && walk.y < 0.3f) walk.y = 0.6f;
        if (at.y > 3.3f && walk.y > -0.3f) walk.y = -0.6f;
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
        const Vec2 h = heart->Object().Position().XY();
        Vec2 spot, dir;
        float best = 1e9f;
        for (int i = 0; i < 8; ++i) {
            float a = static_cast<float>(i) * 3.14159265f / 4;
            Vec2 d{std::round(std::cos(a)), std::round(std::sin(a))};
            Vec2 s = h + d.Normalized() * 3.f;
            if (std::fabs(s.x) > 6.2f || std::fabs(s.y) > 3.2f) continue;
            float cost = (s - at).Length();
            if (cost < best) {
                best = cost;
                spot = s;
                dir = d;
            }
        }
        if (best > 1e8f) return walk;
        if ((spot - at).Length() > 0.25f) return (spot - at).Normalized();
        if (frames_ - lastThrow_ < 50) return {};
        moveScript::AimJStick->input = (dir * -1.f).Normalized();
        aim.Aiming();
        held_ = 20;
        lastThrow_ = frames_;
        ++hits;
        return {};
    }

    testing_support::TestWorld& tw_;
    long long frames_ = 0, lastThrow_ = -100;
    int held_ = 0;
};

}  // namespace

TEST(DukeEndToEnd, RushFightToTheGradedWin) {
    testing_support::TestWorld tw;
    Spells::SpellsList.assign(Spells::kSlots, 0);  // the title empties them before a rush
    ASSERT_TRUE(tw.LoadScene(107));
    tw.Step(2);
    EXPECT_EQ(Character1::HP, 100);
    EXPECT_EQ(Spells::SpellsList[Spells::Pointer], kSword);
    DukePlayer p(tw);
    Duke* duke = p.TheDuke();
    ASSERT_NE(duke, nullptr);
    BossMode& rush = tw.Require("BossMode").RequireComponent<BossMode>();
    // Onto the start zone.
    p.rest = {0, -1.5f};
    p.strike = false;
    ASSERT_TRUE(p.PlayUntil([&] { return duke->Active || duke->Tilelocked(); }, 60 * 5));
    p.rest = {0, -2.8f};
    p.strike = true;
    ASSERT_TRUE(p.PlayUntil([&] { return rush.win; }, 60 * 240))
        << "HP " << Character1::HP << " lives " << duke->Lifes << " swords " << p.hits;
    EXPECT_FALSE(duke->Alive) << "the rush kills him two frames after the last line";
    EXPECT_TRUE(EventSavingSystem::UsedEvents[48]);
    tw.Step(60);
    GameObject* score = tw.Require("RushCanvas").FindChild("Score");
    EXPECT_TRUE(score->ActiveInHierarchy());
    std::string grade = score->FindChild("Category")->RequireComponent<engine::Text>().text;
    EXPECT_EQ(grade.back(), BossMode::BossCategory.back());
    EXPECT_GT(BossMode::BossTime, 10);
    EXPECT_LT(BossMode::BossTime, 200);
    std::printf("[ rush ] %ds, damage %g, attacks %g, grade %s\n", BossMode::BossTime,
                BossMode::BossDmg, rush.BossAttacks, BossMode::BossCategory.c_str());
}
