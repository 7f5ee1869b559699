// The validator's checks of what level data must give a framework boss and a rush controller.
#include <gtest/gtest.h>

#include "boss_test_boss.h"
#include "bosses/boss_checks.h"

using boss_test::ArenaJson;
using boss_test::ArenaOptions;

namespace {

// Problems of an arena built only for checking (no entry point runs).
std::vector<std::string> Problems(const ArenaOptions& o, const std::string& rushSpells,
                                  BossDataLimits limits, const std::string& gradeController) {
    testing_support::TestWorld tw;
    // The test boss and the controllers are registered before the scene that uses them is built.
    boss_test::RegisterTestBoss(tw.Registry());
    boss_test::AddControllers();
    std::string scene = hero_test::HeroScene(ArenaJson(o));
    if (!rushSpells.empty()) {
        // The loadout is swapped as text. If the arena's default were spelled differently, find
        // would return npos and replace would throw, so a case cannot quietly run with the old
        // spells.
        auto at = scene.find(R"("spells": [1, 2, 0, 4])");
        scene.replace(at, std::string(R"("spells": [1, 2, 0, 4])").size(),
                      R"("spells": )" + rushSpells);
    }
    const std::string panel = R"("controller": "rush_panel")";
    // The search for the controller starts at the Grade object, so other panels with the same
    // controller keep theirs. A scene without a Grade is left alone, and for the default name the
    // replacement changes nothing.
    if (auto at = scene.find(R"("name": "Grade")"); at != std::string::npos)
        scene.replace(scene.find(panel, at), panel.size(),
                      R"("controller": ")" + gradeController + "\"");
    engine::LevelData::CheckSceneJson(tw.World(), engine::Json::parse(scene), "arena");
    // `limits` is a copy, so the caller's events and rushScene come through and only the bank
    // sizes are set here. With 20 tracks, both MusicAfterEnd 20 and BossMusic 21 in the table are
    // out of range.
    limits.musicTracks = 20;
    limits.sounds = 21;
    return CheckBossData(tw.World(), limits);
}

}  // namespace

TEST(BossChecks, WhatLevelDataMustGiveABoss) {
    // `extra` is pasted behind the boss's other parameters, which is why each non-empty one starts
    // with a comma. `spells` replaces the rush loadout, and left empty it keeps the arena's own.
    struct Case {
        const char* what;
        bool rush;
        std::string extra;
        std::string spells;
        std::string problem;  // fragment; empty: no problem
        // An empty set turns the event table check off: the good story arena passes with none,
        // while {4, 18} gets DeathId 3 reported. The plain range check still applies, as DeathId
        // 50 is refused with an empty set.
        std::set<int> events = {};
        bool inRushTable = false;
        std::string gradeController = "rush_panel";
    };
    const std::vector<Case> cases = {
        {"a good story arena", false, "", "", ""},
        {"a good rush arena", true, "", "", ""},
        {"no heart", false, R"(, "MonsterLife": null)", "", "MonsterLife (the heart) is required"},
        {"no health bar", false, R"(, "Slider": null)", "", "Slider"},
        {"a story boss never made ready", false, R"(, "Active": false)", "",
         "starts only with Active set"},
        {"boss track 0", false, R"(, "BossMusic": 0)", "", "BossMusic 0 is no track"},
        {"boss track past the bank", false, R"(, "BossMusic": 21)", "", "BossMusic 21"},
        {"end music past the bank", false, R"(, "MusicAfterEnd": 20)", "", "MusicAfterEnd 20"},
        {"death event out of range", false, R"(, "DeathId": 50)", "", "DeathId 50"},
        {"spare event negative", false, R"(, "SpareId": -1)", "", "SpareId -1"},
        {"a missing wall", false, R"(, "TileMapSolid": ["ArenaWalls", null])", "",
         "TileMapSolid has a missing element"},
        {"a missing arena object", false, R"(, "ActivateObj": [null])", "", "ActivateObj"},
        {"rush without its start zone", true, R"(, "BossModeActivator": null)", "",
         "BossModeActivator"},
        {"rush without its controller", true, R"(, "BossModeObj": null)", "", "BossModeObj"},
        {"rush with the default empty loadout", true, "", "[0, 0, 0, 0]", "cannot be won"},
        {"rush loadout with no spell code", true, "", "[1, 9, 0, 0]", "spells holds 9"},
        {"both events in the table", false, "", "", "", {3, 4, 18}},
        {"a death event the table lacks",
         false,
         "",
         "",
         "DeathId 3 is not in the event table",
         {4, 18}},
        {"a spare event the table lacks (the default 1)",
         false,
         R"(, "SpareId": 1)",
         "",
         "SpareId 1 is not in the event table",
         {3, 4}},
        {"a rush-table scene whose boss plays the story",
         false,
         "",
         "",
         "needs BossModeFlag",
         {},
         true},
        {"a rush-table scene with its rush boss", true, "", "", "", {}, true},
        {"a grade picture whose controller has no grade",
         true,
         "",
         "",
         "CategoryImage's controller has no parameter \"Category\"",
         {},
         false,
         "boss_body"},
    };
    for (const Case& c : cases) {
        ArenaOptions o;
        o.rush = c.rush;
        o.bossExtra = c.extra;
        BossDataLimits limits;
        limits.events = c.events;
        limits.rushScene = c.inRushTable;
        std::vector<std::string> problems = Problems(o, c.spells, limits, c.gradeController);
        if (c.problem.empty()) {
            EXPECT_TRUE(problems.empty()) << c.what << ": " << testing::PrintToString(problems);
            continue;
        }
        // Exactly one problem is wanted, so one mistake in the data must not bring further
        // messages with it. The ASSERT also guards problems[0] below, and when it fails the
        // remaining cases do not run.
        ASSERT_EQ(problems.size(), 1u) << c.what << ": " << testing::PrintToString(problems);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.what << ": " << problems[0];
        EXPECT_NE(problems[0].find(" on '"), std::string::npos) << problems[0];  // names it
    }
}
