// Both Duke fights on the real frame loop and level data, played by the Duke player of
// duke_player.h. The rush is fought to its graded win, the story fights to each of their ends;
// the hall's fight is lived through on the hall's own herbs.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>

#include "bosses/boss_mode.h"
#include "bosses/duke/duke.h"
#include "duke_player.h"
#include "hero/aim.h"
#include "hero/character1.h"
#include "hero/joystick.h"
#include "hero/move_script.h"
#include "hero/spells.h"
#include "platform/render.h"
#include "platform/ui.h"
#include "state/event_saving_system.h"
#include "state/vesper_save_record.h"
#include "world_test_support.h"

using engine::GameObject;
using engine::Vec2;

namespace {

using duke_test::DukePlayer;
using duke_test::kSword;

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
    if (const char* shots = std::getenv("VESPER_SHOT_DIR"))
        engine::Renderer::Get().SavePng(std::string(shots) + "/duke_rush_score.png");
    EXPECT_GT(BossMode::BossTime, 10);
    EXPECT_LT(BossMode::BossTime, 200);
    std::printf("[ rush ] %ds, damage %g, attacks %g, grade %s\n", BossMode::BossTime,
                BossMode::BossDmg, rush.BossAttacks, BossMode::BossCategory.c_str());
}

namespace {

// A story start at `scene` of part 3 with the magic sword in slot 0 and the other slots full.
void StartStory(testing_support::TestWorld& tw, int scene) {
    EventSavingSystem::NewGame(3);
    EventSavingSystem::ThisLvl = scene;
    Spells::SpellsList = {kSword, 1, 4, 3, 5};
    Spells::Pointer = 0;
    ASSERT_TRUE(tw.LoadScene(scene));
    tw.Step(2);
    Character1::HP = 100;  // the shrines of the way in
}

// Walks onto the fight's step zone; true once the Duke is shown.
bool StartFight(DukePlayer& p) {
    p.strike = false;
    p.rest = {0, -1.2f};
    // The hall's greeting holds the hero on the way.
    bool shown = p.PlayUntil([&] { return p.TheDuke()->Object().ActiveInHierarchy(); }, 60 * 90);
    p.Frame();  // the Duke's start
    p.rest = {0, -2.8f};
    p.strike = true;
    return shown;
}

}  // namespace

TEST(DukeEndToEnd, StoryHallTakesThreeSpellsThenLeadsToTheLaterPoint) {
    testing_support::TestWorld tw;
    StartStory(tw, 77);
    DukePlayer p(tw);
    ASSERT_TRUE(StartFight(p));
    // The fight's start wrote the save file with the hero's position.
    VesperRoraSaving start = VesperRoraSaving::ReadFile(VesperRoraSaving::Path());
    EXPECT_EQ(start._ThisLvl, 77);
    EXPECT_NEAR(start._LastSaveY, -1.2f, 0.8f);
    Duke& duke = *p.TheDuke();
    const int selected = Spells::Pointer;
    ASSERT_TRUE(p.PlayUntil([&] { return duke.PhaseCount == 9; }, 60 * 900))
        << "HP " << Character1::HP << " hits " << duke.PhaseCount;
    EXPECT_EQ(duke.Lifes, 3);
    EXPECT_EQ(Spells::Pointer, selected) << "the thefts leave the selection";
    ASSERT_TRUE(p.PlayUntil(
        [&] { return tw.World().ActiveScene() == 82 && !tw.World().SceneLoadPending(); }, 60 * 30))
        << "HP " << Character1::HP;
    tw.Step(5);
    EXPECT_EQ(Spells::SpellsList, (std::vector<int>{kSword, 0, 0, 0, 5}));
    EXPECT_GT(Character1::HP, 0);
    std::printf("[ hall ] HP left %d\n", Character1::HP);
}

TEST(DukeEndToEnd, StoryVaultEndsByKillOrSpareAndLeadsOut) {
    for (bool kill : {true, false}) {
        testing_support::TestWorld tw;
        StartStory(tw, 84);
        DukePlayer p(tw);
        ASSERT_TRUE(StartFight(p));
        Duke& duke = *p.TheDuke();
        ASSERT_TRUE(p.PlayUntil([&] { return duke.Defeated; }, 60 * 400))
            << "HP " << Character1::HP << " lives " << duke.Lifes;
        EXPECT_EQ(duke.Lifes, 0);
        if (kill) {
            ASSERT_TRUE(p.PlayUntil([&] { return !duke.Alive; }, 60 * 20));
        }
        // Out through the east door, past the record, to the credits.
        p.strike = false;
        p.leaving = true;
        p.rest = {5.5f, 0};
        p.PlayUntil([&] { return p.HeroAt().x > 5.2f; }, 60 * 10);
        p.rest = {8, 0};
        ASSERT_TRUE(p.PlayUntil(
            [&] { return tw.World().ActiveScene() == 119 && !tw.World().SceneLoadPending(); },
            60 * 30))
            << "kill " << kill << " hero at " << tw.World().FindWithTag("Player")->Position().x
            << ", " << tw.World().FindWithTag("Player")->Position().y << " scene "
            << tw.World().ActiveScene();
        VesperRoraSaving saved = VesperRoraSaving::ReadFile(VesperRoraSaving::Path());
        EXPECT_EQ(saved._UsedEvents[48], kill);
        EXPECT_EQ(saved._UsedEvents[49], !kill);
        EXPECT_TRUE(saved._UsedEvents[34]);
    }
}

// Every door of the Duke's rooms, both ways: it leads where it says and the hero arrives clear
// of the door back.
TEST(DukeEndToEnd, DoorsBetweenTheRooms) {
    struct Case {
        int from;
        const char* door;
        int to;
    };
    const Case cases[] = {{62, "ExitTo76", 76}, {76, "ExitBack", 62}, {76, "ExitOn", 77},
                          {77, "ExitBack", 76}, {82, "ExitTo83", 83}, {83, "ExitBack", 82},
                          {83, "ExitOn", 84},   {84, "ExitBack", 83}};
    for (const Case& c : cases) {
        testing_support::TestWorld tw;
        EventSavingSystem::NewGame(3);
        EventSavingSystem::ThisLvl = c.from;
        ASSERT_TRUE(tw.LoadScene(c.from));
        tw.Step(3);
        GameObject& door = tw.Require(c.door);
        tw.World().FindWithTag("Player")->SetPosition(door.Position().XY());
        ASSERT_TRUE(tw.StepUntil([&] { return tw.World().ActiveScene() == c.to; }, 300))
            << c.from << " " << c.door;
        tw.Step(120);
        EXPECT_EQ(tw.World().ActiveScene(), c.to) << c.from << " " << c.door << ": no bounce";
    }
}
