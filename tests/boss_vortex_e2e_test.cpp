// Whole Vortex fights on the real frame loop and level data: the story way in from the star
// road (the heart shrine puts the hero on the fight's scale) to both endings, with what the
// next room shows of each, and the boss rush from its start zone to the graded score.
#include <gtest/gtest.h>

#include "boss_player.h"
#include "bosses/boss_mode.h"
#include "bosses/vortex.h"
#include "state/event_saving_system.h"

using boss_test::BossPlayer;

namespace {

bool InScene(testing_support::TestWorld& tw, int scene) {
    return tw.World().ActiveScene() == scene && !tw.World().SceneLoadPending();
}

// Walks the hero to `to`, stepping; false when the budget ran out.
bool Walk(testing_support::TestWorld& tw, BossPlayer& p, engine::Vec2 to, int maxFrames = 600) {
    for (int f = 0; f < maxFrames; ++f) {
        if (!p.WalkTo(to)) return true;
        tw.Step();
    }
    return false;
}

// Walks toward `to` until scene `scene` has loaded.
bool WalkInto(testing_support::TestWorld& tw, BossPlayer& p, engine::Vec2 to, int scene) {
    for (int f = 0; f < 900; ++f) {
        if (InScene(tw, scene)) {
            tw.Step(5);
            return true;
        }
        p.WalkTo(to, 0.f);
        tw.Step();
    }
    return false;
}

void StoryFight(bool kill) {
    testing_support::TestWorld tw;
    EventSavingSystem::NewGame(2);
    EventSavingSystem::ThisLvl = 30;
    Spells::SpellsList = {BossPlayer::kSword, 0, 0, 0, 0};
    Spells::Pointer = 0;
    ASSERT_TRUE(tw.LoadScene(30));
    BossPlayer p(tw, kill);
    tw.Step(5);
    ASSERT_LT(Character1::HP, 100);
    // The shrine fills the hero up to the fight's scale.
    ASSERT_TRUE(Walk(tw, p, {0, 1.6f}));
    moveScript::activate = true;
    tw.Step(2);
    EXPECT_EQ(Character1::HP, 100);
    ASSERT_TRUE(WalkInto(tw, p, {7.5f, 0}, 31));
    // Into the arena: the meeting, then the step that shows Vortex.
    ASSERT_TRUE(Walk(tw, p, {1.2f, 0}, 900));
    Vortex* boss = nullptr;
    ASSERT_TRUE(
        tw.StepUntil([&] { return (boss = static_cast<Vortex*>(p.Boss())) != nullptr; }, 30));
    EXPECT_TRUE(boss->Object().ActiveSelf());
    int frames = 0;
    while (!boss->Defeated && Character1::HP > 0 && frames++ < 60 * 600)
        p.Frame();
    ASSERT_TRUE(boss->Defeated) << "lifes " << boss->Lifes << ", HP " << Character1::HP;
    EXPECT_EQ(boss->Lifes, 1);
    EXPECT_GT(Character1::HP, 0);
    // The east wall opened at the offer.
    EXPECT_FALSE(tw.Find("ArenaEast"));
    frames = 0;
    bool done = false;
    while (!done && Character1::HP > 0 && frames++ < 60 * 60) {
        p.Frame();
        done = EventSavingSystem::UsedEvents[40] || EventSavingSystem::UsedEvents[41];
    }
    ASSERT_TRUE(done);
    EXPECT_EQ(EventSavingSystem::UsedEvents[40], kill);
    EXPECT_EQ(EventSavingSystem::UsedEvents[41], !kill);
    tw.Step(60 * 4);
    // On to Crossways, which shows what became of her.
    ASSERT_TRUE(WalkInto(tw, p, {7.5f, 0}, 32));
    EXPECT_EQ(tw.Find("VortexNotebook") != nullptr, kill);
    EXPECT_EQ(tw.Find("VortexMapping") != nullptr, !kill);
    EXPECT_EQ(Character1::AlertCount(), 0);
}

}  // namespace

TEST(VortexEndToEnd, StoryKill) {
    StoryFight(true);
}

TEST(VortexEndToEnd, StorySpare) {
    StoryFight(false);
}

TEST(VortexEndToEnd, RushFromTheStartZoneToTheGrade) {
    testing_support::TestWorld tw;
    Spells::SpellsList = {0, 0, 0, 0, 0};
    ASSERT_TRUE(tw.LoadScene(102));
    tw.Step(2);
    EXPECT_EQ(Character1::HP, 100);
    BossPlayer p(tw, true);
    auto* rush = tw.World().FindObjectsOfType<BossMode>().front();
    int frames = 0;
    while (!rush->win && Character1::HP > 0 && frames++ < 60 * 600)
        p.Frame();
    ASSERT_TRUE(rush->win) << "lifes " << p.Boss()->Lifes << ", HP " << Character1::HP;
    ASSERT_TRUE(tw.StepUntil([&] { return rush->Score->ActiveSelf(); }, 120));
    EXPECT_EQ(p.Boss()->Lifes, 1);
    EXPECT_GT(BossMode::BossTime, 0);
    EXPECT_TRUE(BossMode::BossCategory == "S" || BossMode::BossCategory == "A" ||
                BossMode::BossCategory == "B" || BossMode::BossCategory == "C");
    for (int e = 0; e < EventSavingSystem::kEvents; ++e)
        EXPECT_FALSE(EventSavingSystem::UsedEvents[e]) << e;
    std::printf("vortex rush: %d s, damage %g, attacks %g, grade %s\n", BossMode::BossTime,
                BossMode::BossDmg, rush->BossAttacks, BossMode::BossCategory.c_str());
}
