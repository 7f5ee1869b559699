// The validator's checks of a Duke's level data: the lists each fight indexes, the objects it
// shows and hides, the invincible fight's lives and the end music.
#include <gtest/gtest.h>

#include "bosses/boss_checks.h"
#include "duke_scene.h"

using duke_test::DukeJson;
using duke_test::DukeOptions;

// Builds a hero scene around a Duke for each case, loads it into its own world and compares what
// CheckBossData reports with one expected fragment. Each faulty case spoils a single thing, a
// field or the number of music tracks, so exactly one problem must come back, while a good scene
// must give none.
TEST(DukeChecks, WhatLevelDataMustGiveTheDuke) {
    // Names n objects from Phrase0 up, so phrases(7) ends at index 6 and leaves index 7 missing.
    // The leading comma lets the text follow the Duke's other fields.
    auto phrases = [](int n) {
        std::string s = R"(, "Phrases": [)";
        for (int k = 0; k < n; ++k)
            s += std::string(k ? ", " : "") + "\"Phrase" + std::to_string(k) + "\"";
        return s + "]";
    };
    struct Case {
        const char* what;
        bool invincible;
        std::string extra;
        int tracks;
        std::string problem;  // fragment; empty: no problem
    };
    // The list lengths sit on the edge: 8 phrases satisfy the invincible fight, whose last index
    // is 7, while the normal fight reads up to 12 and so fails with 12 phrases. A bank of 16
    // tracks ends at 15, one short of music 16.
    const std::vector<Case> cases = {
        {"a good invincible fight", true, "", 20, ""},
        {"a good normal fight", false, "", 20, ""},
        {"no teleport points", true, R"(, "postions": [])", 20, "postions is empty"},
        {"no scythe", false, R"(, "Bullets": ["template:Pyro", "template:Crescent",
          "template:Rapier"])",
         20, "Bullets[3] is missing"},
        {"a missing template", true, R"(, "Bullets": ["template:Pyro", null, "template:Rapier",
          "template:Scythe"])",
         20, "Bullets[1] is missing"},
        {"the invincible fight's last line missing", true, phrases(7), 20, "Phrases[7]"},
        {"the invincible fight needs no normal lines", true, phrases(8), 20, ""},
        {"the normal fight's last line missing", false, phrases(12), 20, "Phrases[12]"},
        {"no cutscene object", false, R"(, "CutsceneObj": null)", 20, "CutsceneObj"},
        {"no effect object", true, R"(, "GodAnimator": null)", 20, "GodAnimator"},
        {"no spell interface", true, R"(, "SpellsToHide": null)", 20, "SpellsToHide"},
        {"no controls", true, R"(, "ControlsToHide": null)", 20, "ControlsToHide"},
        {"one life in the invincible fight", true, R"(, "Lifes": 1)", 20, "Lifes of 2"},
        {"no wall for Spare to open", false, R"(, "TileMapSolid": [])", 20, "TileMapSolid[0]"},
        {"a bank without the end music", true, "", 16, "music 16"},
    };
    for (const Case& c : cases) {
        testing_support::TestWorld tw;
        duke_test::Prepare(tw);
        DukeOptions o;
        o.invincible = c.invincible;
        o.extra = c.extra;
        engine::LevelData::CheckSceneJson(
            tw.World(), engine::Json::parse(hero_test::HeroScene(DukeJson(o))), "duke");
        std::vector<std::string> problems =
            CheckBossData(tw.World(), BossDataLimits{.musicTracks = c.tracks});
        if (c.problem.empty()) {
            EXPECT_TRUE(problems.empty()) << c.what << ": " << testing::PrintToString(problems);
            // A good case has no first problem to look into.
            continue;
        }
        // Also fails when one mistake sets off a second report, and guards the reads of
        // problems[0].
        ASSERT_EQ(problems.size(), 1u) << c.what << ": " << testing::PrintToString(problems);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.what << ": " << problems[0];
        // The report must say which component it is about, not just the field.
        EXPECT_NE(problems[0].find("Duke on '"), std::string::npos) << problems[0];
    }
}
