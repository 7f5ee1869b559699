// Weiss fought to his end on the real frame loop and level data: in the boss rush from its step
// zone to the graded score and back to the title, and in the story from the white plain's heals
// through his storm ring to the end of part 2 in the save file. The player helper keeps to the
// south of the arena and throws a sword into the heart whenever it shows.
#include <gtest/gtest.h>

#include "bosses/boss_mode.h"
#include "bosses/weiss.h"
#include "heart_shooter.h"
#include "hero/character1.h"
#include "menus/main_menu.h"
#include "platform/ui.h"
#include "state/event_saving_system.h"
#include "state/vesper_save_record.h"
#include "world_test_support.h"

namespace {

using engine::GameObject;
using engine::Vec2;

using Fight = boss_test::HeartShooter<Weiss>;

}  // namespace

TEST(WeissE2E, TheRushRunIsTimedGradedAndLeadsBackToTheTitle) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(tw.LoadScene(104));
    tw.Step(5);
    Fight f{tw};
    EXPECT_EQ(Character1::HP, 100) << "the rush starts at 100 health";
    Weiss* boss = f.Boss();
    ASSERT_NE(boss, nullptr);
    EXPECT_FALSE(boss->Active);
    f.StepOn({0, -1.6f}, 2);
    EXPECT_FALSE(tw.Find("RushStart")) << "the start zone is used up";
    auto& rush = tw.Require("BossMode").RequireComponent<BossMode>();
    int frames = 0;
    while (!rush.win && frames < 60 * 600) {
        // The run is about the boss: the hero is kept alive, the damage still counts.
        if (Character1::HP < 40) Character1::HP = 100;
        f.Frame();
        ++frames;
    }
    ASSERT_TRUE(rush.win) << "lives left " << boss->Lifes << " after " << f.shots << " shots";
    EXPECT_GE(boss->Lifes, 79);
    EXPECT_LE(boss->Lifes, 81);
    EXPECT_TRUE(tw.LogHas("achiv weiss"));
    EXPECT_FALSE(EventSavingSystem::UsedEvents[18]) << "nothing of a rush is the story's";
    ASSERT_TRUE(tw.StepUntil([&] { return tw.Find("Score") != nullptr; }, 120));
    auto text = [&](const char* name) {
        return tw.Require("RushCanvas")
            .FindChild("Score")
            ->FindChild(name)
            ->RequireComponent<engine::Text>()
            .text;
    };
    EXPECT_EQ(text("Time"), "Time / Время: " + std::to_string(BossMode::BossTime) + "s.");
    EXPECT_GT(BossMode::BossTime, 20);
    EXPECT_GT(rush.BossAttacks, 20) << "every ready frame counts";
    const std::string grade = text("Category");
    EXPECT_TRUE(grade.ends_with(BossMode::BossCategory)) << grade;
    EXPECT_FALSE(std::filesystem::exists(VesperRoraSaving::Path()));
    tw.Require("Menu").RequireComponent<engine::Button>().Click();
    ASSERT_TRUE(
        tw.StepUntil([&] { return tw.World().FindObjectOfType<MainMenu>() != nullptr; }, 60 * 5));
}

TEST(WeissE2E, TheStoryFightEndsPartTwoAndHandsOverToTheTalk) {
    testing_support::TestWorld tw;
    ASSERT_TRUE(tw.LoadScene(50));
    tw.Step(5);
    Fight f{tw};
    // The heals of the plain put the hero on the fight's scale.
    for (const char* herb : {"Herb1", "Herb2", "Herb3", "Herb4"})
        f.StepOn(tw.Require(herb).Position().XY(), 5);
    EXPECT_EQ(Character1::HP, 100);
    f.StepOn(tw.Require("ExitTo51").Position().XY(), 2);
    ASSERT_TRUE(tw.StepUntil([&] { return tw.Find("FightStart") != nullptr; }, 60 * 5));
    EXPECT_EQ(EventSavingSystem::ThisLvl, 51);
    EXPECT_EQ(f.Boss(), nullptr) << "hidden until the hero steps in";
    f.StepOn(tw.Require("FightStart").Position().XY(), 2);
    Weiss* boss = f.Boss();
    ASSERT_NE(boss, nullptr);
    f.StepOn({0, -2.4f}, 1);
    int frames = 0;
    while (!EventSavingSystem::UsedEvents[18] && frames < 60 * 600) {
        if (Character1::HP < 40) Character1::HP = 100;
        f.Frame();
        ++frames;
    }
    ASSERT_TRUE(EventSavingSystem::UsedEvents[18]) << "lives left " << boss->Lifes;
    EXPECT_GE(boss->Lifes, 79);
    EXPECT_LE(boss->Lifes, 81);
    EXPECT_EQ(EventSavingSystem::ThisLvl, 51) << "the closed ring kept the hero in";
    EXPECT_TRUE(VesperRoraSaving::ReadFile(VesperRoraSaving::Path())._UsedEvents[18]);
    EXPECT_EQ(f.Boss(), nullptr) << "the boss is hidden";
    // No mercy shown before: the other talk, with the way out to the castle gate.
    EXPECT_NE(tw.Find("AfterBlood"), nullptr);
    EXPECT_EQ(tw.Find("AfterMercy"), nullptr);
    tw.Step();
    EXPECT_TRUE(tw.World().FindAllWithTag("Life").empty()) << "the heals are gone";
    EXPECT_NE(tw.Find("ExitTo62"), nullptr);
}
