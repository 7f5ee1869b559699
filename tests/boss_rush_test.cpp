// The rush controller: loadout and health at the start, the real-time run clock and its
// counters, the grade with its norm edges, the fade and the score panel, the way back.
#include <gtest/gtest.h>

#include "boss_scene.h"
#include "hero/character1.h"
#include "hero/spells.h"

using boss_test::BossWorld;
using boss_test::RushControllerJson;

namespace {

BossMode& Rush(BossWorld& w) {
    return w.tw.Require("BossMode").RequireComponent<BossMode>();
}

int Category(BossWorld& w) {
    return w.Score().FindChild("Grade")->RequireComponent<engine::Animator>().GetInteger(
        "Category");
}

}  // namespace

TEST(BossRush, StartGivesTheLoadoutAndFullHealth) {
    // As the title leaves them before a rush: every slot empty, nothing selected.
    BossWorld w(RushControllerJson("[1, 2, 0, 4]"), "[0, 0]", [] {
        Spells::SpellsList = {0, 0, 0, 0, 0};
        Spells::Pointer = -1;
        Character1::HP = 2;
    });
    EXPECT_EQ(Spells::SpellsList, (std::vector<int>{0, 1, 2, 0, 4}));
    EXPECT_EQ(Character1::HP, 100);
    EXPECT_EQ(Spells::Pointer, 1);

    // Slot 0 keeps what it held.
    BossWorld kept(RushControllerJson("[0, 0, 6, 0]"), "[0, 0]", [] {
        Spells::SpellsList = {3, 5, 5, 5, 5};
    });
    EXPECT_EQ(Spells::SpellsList, (std::vector<int>{3, 0, 0, 6, 0}));
}

TEST(BossRush, GradeByTheNormsWithTheirEdges) {
    struct Case {
        const char* what;
        int time;
        float dmg;
        float attacks;
        int combo;
        const char* grade;
    };
    const std::vector<Case> cases = {
        {"every norm met", 199, -29, 15, 3, "S"},
        {"none met", 200, -30, 16, 0, "C"},
        {"exactly 200 s misses the time norm", 200, -29, 15, 2, "A"},
        {"exactly 30 damage misses the damage norm", 199, -30, 15, 2, "A"},
        {"no damage meets the damage norm", 200, 0, 16, 1, "B"},
        {"16 attacks miss the attack norm", 199, -29, 16, 2, "A"},
        {"only the attack norm", 250, -45, 0, 1, "B"},
    };
    for (const Case& c : cases) {
        BossWorld w(RushControllerJson());
        BossMode& rush = Rush(w);
        rush.StartTimer();
        BossMode::combo = 3;  // a finished earlier run: the clock's start zeroes it
        rush.StartTimer();
        EXPECT_EQ(BossMode::combo, 0) << c.what;
        BossMode::BossTime = c.time;
        BossMode::BossDmg = c.dmg;
        rush.BossAttacks = c.attacks;
        rush.win = true;
        ASSERT_TRUE(w.tw.StepUntil([&] { return w.Score().ActiveSelf(); }, 120)) << c.what;
        EXPECT_EQ(BossMode::combo, c.combo) << c.what;
        EXPECT_EQ(BossMode::BossCategory, c.grade) << c.what;
        w.tw.Step();
        EXPECT_EQ(Category(w), c.combo) << c.what;
        EXPECT_EQ(w.TextOf("Score/Category"), std::string("Grade: ") + c.grade) << c.what;
    }
}

TEST(BossRush, ScoreFadesToBlackThenShowsTheValuesAfterTheCaptions) {
    BossWorld w(RushControllerJson());
    BossMode& rush = Rush(w);
    rush.StartTimer();
    BossMode::BossTime = 73;
    BossMode::BossDmg = -25;
    rush.BossAttacks = 12;
    rush.win = true;
    auto& black = w.tw.Require("RushCanvas").FindChild("Black")->RequireComponent<engine::Image>();
    w.tw.Step();
    EXPECT_TRUE(rush.winlose);
    EXPECT_EQ(black.color.a, 0);
    // About a third of a second of fading, one step per frame.
    int frames = 0;
    float last = 0;
    while (black.color.a < 1 && frames < 60) {
        w.tw.Step();
        ++frames;
        EXPECT_GE(black.color.a, last);
        last = black.color.a;
    }
    EXPECT_EQ(frames, 20);
    EXPECT_EQ(black.color, (engine::Color{0, 0, 0, 1}));
    EXPECT_EQ(w.TextOf("Score/Time"), "Time: 73s.");
    EXPECT_EQ(w.TextOf("Score/Dmg"), "Damage: -25");
    EXPECT_EQ(w.TextOf("Score/Attacks"), "Attacks: 12");
    EXPECT_EQ(w.TextOf("Score/Category"), "Grade: S");
    EXPECT_FALSE(w.Score().ActiveSelf());
    w.tw.Step(29);
    EXPECT_FALSE(w.Score().ActiveSelf());
    w.tw.Step(2);
    EXPECT_TRUE(w.Score().ActiveSelf());
    // Later wins change nothing: the values are appended once.
    rush.win = true;
    w.tw.Step(60);
    EXPECT_EQ(w.TextOf("Score/Time"), "Time: 73s.");
    EXPECT_EQ(BossMode::BossTime, 73);  // the clock stopped with the win
}

TEST(BossRush, ClockCountsRealSecondsAcrossAPauseAndStartsTheCounters) {
    BossWorld w(RushControllerJson());
    BossMode& rush = Rush(w);
    // What happened before the clock starts does not count.
    Character1::MinusHp(3);
    ASSERT_EQ(BossMode::BossDmg, -3);
    rush.BossAttacks = 5;
    rush.StartTimer();
    EXPECT_EQ(BossMode::BossDmg, 0);
    EXPECT_EQ(rush.BossAttacks, 0);
    EXPECT_EQ(BossMode::BossCategory, "B");
    w.tw.Step(59);
    EXPECT_EQ(BossMode::BossTime, 0);
    w.tw.Step();
    EXPECT_EQ(BossMode::BossTime, 1);
    w.tw.Time().timeScale = 0;  // the pause menu
    w.tw.Step(120);
    EXPECT_EQ(BossMode::BossTime, 3);
    w.tw.Time().timeScale = 1;
    rush.IncAttacks();
    EXPECT_EQ(rush.BossAttacks, 1);
}

TEST(BossRush, PanelButtonLeavesForTheTitleAfterThreeSeconds) {
    BossWorld w(RushControllerJson());
    w.tw.AddScene(0, R"({"objects": []})");
    BossMode& rush = Rush(w);
    rush.win = true;
    ASSERT_TRUE(w.tw.StepUntil([&] { return w.Score().ActiveSelf(); }, 120));
    rush.GoMenu();
    w.tw.Step(179);
    EXPECT_NE(w.tw.World().ActiveScene(), 0);
    w.tw.Step(2);
    EXPECT_EQ(w.tw.World().ActiveScene(), 0);
}
