// The PenekKing fought on the real scenes and the real frame loop: from the Root Path (its heart
// shrine) into the King's Clearing to the kill and to the spare, and the rush arena to its
// graded win. The pilot keeps the hero moving between two spots in front of a rock, so the
// king's dashes end in it, and fires at every heart shown.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

#include "bosses/boss_mode.h"
#include "bosses/penek_king.h"
#include "hero/character1.h"
#include "menus_support.h"
#include "platform/camera.h"
#include "platform/ui.h"
#include "state/event_saving_system.h"
#include "state/vesper_save_record.h"
#include "story_fights.h"

using boss_test::FightTheKing;
using boss_test::FindKing;
using boss_test::Pilot;
using world_test::FramesFor;

namespace {

std::string FileBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST(PenekKingEndToEnd, StoryFromTheRootPathToTheKillAndToTheSpare) {
    for (bool kill : {true, false}) {
        SCOPED_TRACE(kill ? "kill" : "spare");
        testing_support::TestWorld tw;
        EventSavingSystem::ThisLvl = 16;
        ASSERT_TRUE(tw.LoadScene(16));
        Pilot p{tw};
        p.Until([] { return false; }, 5);
        // The shrine puts the hero's health on the fight's scale.
        ASSERT_TRUE(p.WalkTo({-5, 1.4f}, 300));
        moveScript::activate = true;
        ASSERT_TRUE(p.Until([] { return Character1::HP == 100; }, 60));
        // North into the clearing.
        ASSERT_TRUE(p.WalkTo({0, 4.6f}, 400, 0.3f) || tw.World().SceneLoadPending() ||
                    tw.World().ActiveScene() == 17);
        ASSERT_TRUE(p.Until([&] { return tw.World().ActiveScene() == 17 && FindKing(tw); }, 300));
        p.Until([] { return false; }, 30);
        ASSERT_TRUE(boss_test::WaitOutTheTalk(p, FramesFor(60)));  // the meeting
        // Walking in wakes the king 1.5 s later.
        ASSERT_TRUE(p.WalkTo({-16, -1}, 200));
        ASSERT_TRUE(p.Until([&] { return FindKing(tw)->Tilelocked(); }, FramesFor(2)));
        EXPECT_TRUE(tw.World().Find("Gate")) << "the gate closes with the first attack";
        // Whenever the king's life bar shows, it rides just above his head.
        int barFrames = 0;
        auto barAboveTheKing = [&] {
            engine::GameObject* bar = tw.Find("KingLife");
            PenekKing* king = FindKing(tw);
            engine::Camera* cam = engine::Camera::Main();
            if (!bar || !king || !cam) return;
            ++barFrames;
            engine::UiRect r = bar->RequireComponent<engine::RectTransform>().ScreenRect();
            engine::Vec2 head =
                cam->WorldToScreen(king->Object().Position().XY() + engine::Vec2{0, 0.65f});
            EXPECT_NEAR(r.Center().x, head.x, 2.f);
            EXPECT_GE(r.y, head.y - 1) << "the bar does not cover the king";
            EXPECT_LT(r.y - head.y, 20.f);
        };
        int refills = FightTheKing(p, FramesFor(900), barAboveTheKing);
        EXPECT_GT(barFrames, 0);
        ASSERT_GE(refills, 0) << "the fight did not end";
        RecordProperty(kill ? "refills_kill" : "refills_spare", refills);
        // Close to the king when the choice opens, then the two ways out.
        ASSERT_TRUE(p.WalkTo({-16, -1}, 120, 0.3f));
        ASSERT_TRUE(p.Until([&] { return FindKing(tw)->LastStady; }, FramesFor(3)));
        EXPECT_EQ(tw.World().Find("DeleteObjects"), nullptr) << "the north way opened";
        EXPECT_EQ(tw.World().Find("Gate"), nullptr);
        if (kill) {
            engine::GameObject& heart = FindKing(tw)->Heart->Object();
            p.Fire(heart);
            ASSERT_TRUE(p.Until([] { return EventSavingSystem::UsedEvents[8]; }, 10));
            p.WalkTo({-9.8f, -2.6f}, 200);
            p.Until([&] { return !FindKing(tw); }, FramesFor(5));
            EXPECT_EQ(FindKing(tw), nullptr);
            EXPECT_FALSE(EventSavingSystem::UsedEvents[9]);
        } else {
            p.WalkTo({-9.8f, -2.6f}, 200);
            ASSERT_TRUE(p.Until([] { return EventSavingSystem::UsedEvents[9]; }, 10));
            EXPECT_FALSE(EventSavingSystem::UsedEvents[8]);
            p.Until([] { return false; }, 2);
            EXPECT_EQ(tw.World().Find("PenekKing"), nullptr);
        }
        // Only a commit writes the choice; the save point of the way holds no event yet.
        if (std::filesystem::exists(VesperRoraSaving::Path())) {
            auto disk = VesperRoraSaving::ReadFile(VesperRoraSaving::Path());
            EXPECT_FALSE(disk._UsedEvents[8] || disk._UsedEvents[9]);
        }
        EXPECT_FALSE(tw.LogHas("Error")) << "no step raised";
    }
}

TEST(PenekKingEndToEnd, RushFromTheTitleToTheGradedWin) {
    testing_support::TestWorld tw;
    // Picked from the title's boss rush: the picture at row 0 starts scene 100.
    ASSERT_TRUE(menus_test::OpenTitle(tw));
    MainMenu& menu = menus_test::Menu(tw);
    menu.BossMenu("bosses");
    tw.Step(60);
    for (int i = 0; i < 0; ++i)
        menu.BossPointerNext();
    tw.Step(60);
    menu.BossFight();
    ASSERT_TRUE(tw.StepUntil([&] { return tw.World().ActiveScene() == 100; }, 240));
    // The title wrote the story's file; the rush must leave it as it is.
    const std::string before = FileBytes(VesperRoraSaving::Path());
    Pilot p{tw};
    p.Until([] { return false; }, 5);
    EXPECT_EQ(Character1::HP, 100);
    ASSERT_TRUE(p.WalkTo({-16, -1}, 200));
    ASSERT_TRUE(p.Until([&] { return FindKing(tw)->Tilelocked(); }, 10));
    int refills = FightTheKing(p, FramesFor(900));
    ASSERT_GE(refills, 0) << "the fight did not end";
    RecordProperty("refills_rush", refills);
    BossMode& rush = tw.Require("Boss").RequireComponent<BossMode>();
    // Walking away does not stop the win.
    p.WalkTo({-9.8f, -2.6f}, 200);
    ASSERT_TRUE(p.Until([&] { return rush.win; }, FramesFor(6)));
    engine::GameObject& score = *tw.Require("RushCanvas").FindChild("Score");
    ASSERT_TRUE(p.Until([&] { return score.ActiveSelf(); }, FramesFor(3)));
    EXPECT_EQ(FindKing(tw), nullptr);
    const std::string grade = score.FindChild("Category")->RequireComponent<engine::Text>().text;
    EXPECT_NE(grade.find_first_of("SABC", grade.find(':')), std::string::npos) << grade;
    EXPECT_GT(rush.BossAttacks, 0);
    EXPECT_EQ(FileBytes(VesperRoraSaving::Path()), before) << "a rush writes no save";
    EXPECT_FALSE(EventSavingSystem::UsedEvents[8] || EventSavingSystem::UsedEvents[9]);
}
