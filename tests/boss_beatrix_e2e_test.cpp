// Beatrix fought on the real scenes and the real frame loop: from the Reed Path (its heart
// shrine) over the Boardwalk into Bog Hollow, through her four phases to the end that commits part
// 1 and leads to part 2, and the rush arena to its graded win. The pilot walks the hero back and
// forth below her and fires at every heart shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bosses/beatrix.h"
#include "bosses/boss_mode.h"
#include "hero/character1.h"
#include "menus_support.h"
#include "platform/ui.h"
#include "state/event_saving_system.h"
#include "state/vesper_save_record.h"
#include "story_fights.h"

using boss_test::FightTheWitch;
using boss_test::FindWitch;
using boss_test::Pilot;
using world_test::FramesFor;

namespace {

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(BeatrixEndToEnd, StoryFromTheReedPathToPartTwo) {
    testing_support::TestWorld tw;
    EventSavingSystem::ThisLvl = 18;
    ASSERT_TRUE(tw.LoadScene(18));
    Pilot p{tw};
    p.Until([] { return false; }, 5);
    ASSERT_TRUE(p.WalkTo({0, 2.2f}, 200));
    ASSERT_TRUE(p.WalkTo({-5, 2.2f}, 200));
    moveScript::activate = true;
    ASSERT_TRUE(p.Until([] { return Character1::HP == 100; }, 60));
    p.WalkTo({0, 2.2f}, 200);
    ASSERT_TRUE(boss_test::WalkInto(p, {{0, 5.0f}}, 20));
    ASSERT_TRUE(boss_test::WalkTheBoardwalk(p));
    ASSERT_TRUE(p.Until([&] { return tw.World().ActiveScene() == 19 && FindWitch(tw); }, 300));
    p.Until([] { return false; }, 30);
    ASSERT_TRUE(boss_test::WaitOutTheTalk(p, FramesFor(60)));  // the meeting
    ASSERT_TRUE(p.WalkTo({-22.5f, -0.5f}, 200));
    ASSERT_TRUE(p.Until([&] { return FindWitch(tw)->Stage == 1; }, 10));
    int refills = FightTheWitch(p, FramesFor(1500));
    ASSERT_GE(refills, 0) << "the fight did not end";
    RecordProperty("refills_story", refills);
    // Committed at once, with the live health.
    auto disk = VesperRoraSaving::ReadFile(VesperRoraSaving::Path());
    EXPECT_TRUE(disk._UsedEvents[11]);
    EXPECT_EQ(disk._RealHp, Character1::HP);
    // 15 s, the fade, the ending object, and on to part 2.
    ASSERT_TRUE(p.Until([&] { return tw.World().Find("Director"); }, FramesFor(20)));
    EXPECT_FALSE(moveScript::moveyes);
    ASSERT_TRUE(p.Until([&] { return tw.World().ActiveScene() == 27; }, FramesFor(12)));
    EXPECT_FALSE(tw.LogHas("Error")) << "no step raised";
}

TEST(BeatrixEndToEnd, RushFromTheTitleToTheGradedWin) {
    testing_support::TestWorld tw;
    // Picked from the title's boss rush: the picture at row 1 starts scene 101.
    ASSERT_TRUE(menus_test::OpenTitle(tw));
    MainMenu& menu = menus_test::Menu(tw);
    menu.BossMenu("bosses");
    tw.Step(60);
    for (int i = 0; i < 1; ++i)
        menu.BossPointerNext();
    tw.Step(60);
    menu.BossFight();
    ASSERT_TRUE(tw.StepUntil([&] { return tw.World().ActiveScene() == 101; }, 240));
    // The title wrote the story's file; the rush must leave it as it is.
    const std::string before = FileBytes(VesperRoraSaving::Path());
    Pilot p{tw};
    p.Until([] { return false; }, 5);
    EXPECT_EQ(Character1::HP, 100);
    ASSERT_TRUE(p.WalkTo({-22.5f, -0.5f}, 200));
    ASSERT_TRUE(p.Until([&] { return FindWitch(tw)->Stage == 1; }, 10));
    int refills = FightTheWitch(p, FramesFor(1500));
    ASSERT_GE(refills, 0) << "the fight did not end";
    RecordProperty("refills_rush", refills);
    BossMode& rush = tw.Require("BOSS2").RequireComponent<BossMode>();
    ASSERT_TRUE(p.Until([&] { return rush.win; }, FramesFor(6)));
    engine::GameObject& score = *tw.Require("RushCanvas").FindChild("Score");
    ASSERT_TRUE(p.Until([&] { return score.ActiveSelf(); }, FramesFor(3)));
    EXPECT_EQ(FindWitch(tw), nullptr);
    const std::string grade = score.FindChild("Category")->RequireComponent<engine::Text>().text;
    EXPECT_NE(grade.find_first_of("SABC", grade.find(':')), std::string::npos) << grade;
    EXPECT_GT(BossMode::BossTime, 0);
    EXPECT_EQ(FileBytes(VesperRoraSaving::Path()), before) << "a rush writes no save";
}
