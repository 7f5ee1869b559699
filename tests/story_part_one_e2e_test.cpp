// Part 1 played on the real scenes and the real frame loop as a new player meets it: the field's
// heart shrine, west through Millbrook, the Root Path, the PenekKing spared, a save on the Reed
// Path and a reload from the pause menu, the Boardwalk, and Beatrix to the load of part 2.
#include <gtest/gtest.h>

#include "menus_support.h"
#include "state/event_saving_system.h"
#include "state/vesper_save_record.h"
#include "story_fights.h"

using boss_test::FightTheKing;
using boss_test::FightTheWitch;
using boss_test::FindKing;
using boss_test::FindWitch;
using boss_test::Loaded;
using boss_test::Pilot;
using boss_test::WalkInto;
using engine::Vec2;
using world_test::FramesFor;

namespace {

// Walks to a heart shrine and uses it.
void TakeTheShrine(Pilot& p, Vec2 at) {
    ASSERT_TRUE(p.WalkTo(at, FramesFor(10), 0.4f)) << p.HeroAt().x << ", " << p.HeroAt().y;
    moveScript::activate = true;
    ASSERT_TRUE(p.Until([] { return Character1::HP == 100; }, 60));
    moveScript::activate = false;  // the pulse is over
}

}  // namespace

TEST(PartOneEndToEnd, FromTheFieldToPartTwo) {
    testing_support::TestWorld tw;
    EventSavingSystem::NewGame(1);
    EventSavingSystem::ThisLvl = 1;
    ASSERT_TRUE(tw.LoadScene(1));
    Pilot p{tw};
    p.Until([] { return false; }, 5);
    ASSERT_EQ(Character1::HP, 5);

    // The field: the shrine before the spikes, then west to Millbrook.
    TakeTheShrine(p, {-3.6f, -0.9f});
    ASSERT_TRUE(WalkInto(p, {{-5, 0}, {-7.5f, 0}}, 13));
    // Tomas's gate (its arrival cutscene first), the square, the mill lane and north.
    ASSERT_TRUE(WalkInto(p, {{0, 0}, {-7.5f, 0}}, 14));
    EXPECT_TRUE(EventSavingSystem::UsedEvents[6]) << "the arrival was seen";
    ASSERT_TRUE(WalkInto(p, {{0, 0}, {-7.5f, 0}}, 15));
    ASSERT_TRUE(WalkInto(p, {{-1.0f, 0}, {-1.0f, 5.0f}}, 16));

    // The Root Path: its shrine, then the King's Clearing.
    TakeTheShrine(p, {-5, 1.4f});
    ASSERT_TRUE(WalkInto(p, {{0, 0}, {0, 5.0f}}, 17));
    ASSERT_TRUE(boss_test::WaitOutTheTalk(p, FramesFor(60)));  // the meeting
    ASSERT_TRUE(p.WalkTo({-16, -1}, 200));
    ASSERT_TRUE(p.Until([&] { return FindKing(tw) && FindKing(tw)->Tilelocked(); }, FramesFor(2)));
    ASSERT_GE(FightTheKing(p, FramesFor(900)), 0) << "the king's fight did not end";
    // Spared: walked away once the choice opened.
    ASSERT_TRUE(p.WalkTo({-16, -1}, 120, 0.3f));
    ASSERT_TRUE(p.Until([&] { return FindKing(tw)->LastStady; }, FramesFor(3)));
    p.WalkTo({-9.8f, -2.6f}, 200);
    ASSERT_TRUE(p.Until([] { return EventSavingSystem::UsedEvents[9]; }, 10));
    p.Until([] { return false; }, 2);
    ASSERT_EQ(tw.World().Find("DeleteObjects"), nullptr) << "the way north is open";
    ASSERT_TRUE(WalkInto(p, {{-16, 2.5f}, {-16, 6.0f}}, 18));

    // The Reed Path shows the spared king, not the fallen one.
    EXPECT_NE(tw.Find("SparedKing"), nullptr);
    EXPECT_NE(tw.Find("SparedKingTalk"), nullptr);
    EXPECT_EQ(tw.Find("KingGoneTalk"), nullptr);
    // Its save point, then a reload from the pause menu puts the hero back on it.
    ASSERT_TRUE(p.WalkTo({0, 2.2f}, FramesFor(10), 0.3f));
    TakeTheShrine(p, {-5, 2.2f});
    ASSERT_TRUE(p.WalkTo({0, 2.2f}, FramesFor(10), 0.3f));
    ASSERT_TRUE(p.WalkTo({5.5f, 2.5f}, FramesFor(10), 0.3f));
    moveScript::activate = true;
    p.Until([] { return false; }, 10);
    moveScript::activate = false;
    auto disk = VesperRoraSaving::ReadFile(VesperRoraSaving::Path());
    EXPECT_EQ(disk._ThisLvl, 18);
    EXPECT_EQ(disk._RealHp, 100);
    EXPECT_NEAR(disk._LastSaveX, 5.5f, 0.3f);
    p.WalkTo({0, 0}, FramesFor(5), 0.3f);
    Character1::HP = 60;
    menus_test::Tap(tw, "HeroHud/PauseButton");
    menus_test::Tap(tw, "HeroHud/PausePanel/Box/Reload");
    ASSERT_TRUE(p.Until(
        [&] {
            return Loaded(tw, 18) && (p.HeroAt() - Vec2{5.5f, 2.5f}).Length() < 0.3f;
        },
        FramesFor(5)));
    EXPECT_EQ(Character1::HP, 100);
    EXPECT_TRUE(EventSavingSystem::UsedEvents[9]) << "the choice was in the save";

    // Bog Hollow: Beatrix to her end, which commits part 1 and leads to part 2.
    ASSERT_TRUE(WalkInto(p, {{0, 2.2f}, {0, 5.0f}}, 20));
    ASSERT_TRUE(boss_test::WalkTheBoardwalk(p));
    ASSERT_TRUE(boss_test::WaitOutTheTalk(p, FramesFor(60)));  // the meeting
    ASSERT_TRUE(p.WalkTo({-22.5f, -0.5f}, 200));
    ASSERT_TRUE(p.Until([&] { return FindWitch(tw) && FindWitch(tw)->Stage == 1; }, 10));
    ASSERT_GE(FightTheWitch(p, FramesFor(1500)), 0) << "the witch's fight did not end";
    EXPECT_TRUE(VesperRoraSaving::ReadFile(VesperRoraSaving::Path())._UsedEvents[11]);
    ASSERT_TRUE(p.Until([&] { return Loaded(tw, 27); }, FramesFor(40)));
    EXPECT_FALSE(tw.LogHas("Error")) << "no step raised";
}

// The Reed Path reads the PenekKing's end: the fallen king's remarks after a kill, the king
// himself by the path after a spare, neither before the fight.
TEST(PartOneEndToEnd, TheReedPathShowsWhatBecameOfTheKing) {
    struct Case {
        int event;  // -1: the fight not yet fought
        bool gone, spared;
    };
    for (const Case& c : {Case{8, true, false}, Case{9, false, true}, Case{-1, false, false}}) {
        SCOPED_TRACE(c.event);
        testing_support::TestWorld tw;
        EventSavingSystem::NewGame(1);
        if (c.event >= 0) EventSavingSystem::UsedEvents[c.event] = true;
        EventSavingSystem::ThisLvl = 18;
        ASSERT_TRUE(tw.LoadScene(18));
        tw.Step(2);
        EXPECT_EQ(tw.Find("KingGoneTalk") != nullptr, c.gone);
        EXPECT_EQ(tw.Find("SparedKing") != nullptr, c.spared);
        EXPECT_EQ(tw.Find("SparedKingTalk") != nullptr, c.spared);
    }
}
