// The validator's checks of what Weiss and the Procurator need from their level data.
#include <gtest/gtest.h>

#include "bosses/boss_checks.h"
#include "procurator_scene.h"
#include "weiss_scene.h"

namespace {

// `templates` is a callable that fills the world with the templates a boss refers to. It runs
// before the scene is checked, so that names such as "template:WB0" can be found.
template <class Build>
std::vector<std::string> Problems(const std::string& scene, Build templates) {
    testing_support::TestWorld tw;
    testing_support::Made::Register(tw.Registry());
    templates(tw.World());
    boss_test::AddControllers();
    weiss_test::AddWeissController();
    engine::LevelData::CheckSceneJson(tw.World(), engine::Json::parse(hero_test::HeroScene(scene)),
                                      "arena");
    // No event table is given, so only the range of event ids is checked; that is enough for 50 in
    // TargetEvents to be refused.
    BossDataLimits limits;
    limits.musicTracks = 20;
    limits.sounds = 21;
    return CheckBossData(tw.World(), limits);
}

// An empty fragment wants no problem at all, any other exactly one that contains it. As the ASSERT
// sits in this helper, a failing case returns to the caller's loop and the cases after it still
// run.
void Expect(const std::vector<std::string>& problems, const std::string& fragment,
            const std::string& what) {
    if (fragment.empty()) {
        EXPECT_TRUE(problems.empty()) << what << ": " << testing::PrintToString(problems);
        return;
    }
    ASSERT_EQ(problems.size(), 1u) << what << ": " << testing::PrintToString(problems);
    EXPECT_NE(problems[0].find(fragment), std::string::npos) << what << ": " << problems[0];
}

}  // namespace

TEST(BossFightChecks, WeissNeedsHisListsAndHisStoryEnd) {
    auto templates = [](engine::World& w) {
        for (const char* t : {"WB0", "WB1", "WB2", "WB3", "WB4", "WHeal"})
            testing_support::MakeTemplate(w, t);
    };
    struct Case {
        const char* what;
        std::string extra;
        std::string problem;
    };
    // The length of a list and its elements are judged apart: Phrases passes with null at index 7
    // because it still has 11 entries, but is refused with ten. TargetEvents may be empty, whereas
    // TileMapSolid may not.
    const std::vector<Case> cases = {
        {"the test arena", "", ""},
        {"four bullets", R"(, "Bullets": ["template:WB0", "template:WB1", "template:WB2",
                                          "template:WB3"])",
         "Bullets needs its 5 templates"},
        {"phrase 7 left out", R"(, "Phrases": ["Speech/P0", "Speech/P1", "Speech/P2",
            "Speech/P3", "Speech/P4", "Speech/P5", "Speech/P6", null, "Speech/P8", "Speech/P9",
            "Speech/P10"])",
         ""},
        {"ten phrases", R"(, "Phrases": ["Speech/P0", "Speech/P1", "Speech/P2", "Speech/P3",
            "Speech/P4", "Speech/P5", "Speech/P6", "Speech/P7", "Speech/P8", "Speech/P9"])",
         "Phrases needs its 11"},
        {"no wall for the spare", R"(, "TileMapSolid": [])", "TileMapSolid needs the wall"},
        {"no follow-up object", R"(, "SceneIfFalse": null)", "SceneIfFalse is required"},
        {"a target event outside the table", R"(, "TargetEvents": [9, 50])",
         "TargetEvents holds 50"},
        {"an empty target list", R"(, "TargetEvents": [])", ""},
    };
    for (const Case& c : cases) {
        weiss_test::WeissOptions o;
        // A story boss without Active is a problem of its own, which would break the rule of one
        // problem per case.
        o.active = true;
        o.weissExtra = c.extra;
        Expect(Problems(weiss_test::WeissArenaJson(o), templates), c.problem, c.what);
    }
}

TEST(BossFightChecks, TheProcuratorNeedsHisTwelveTemplatesTenRemarksAndHisBody) {
    // PB0 to PB11 and the heal have to exist before the arena is read, so they are made in the
    // callable that Problems runs first.
    auto templates = [](engine::World& w) {
        for (int i = 0; i < 12; ++i)
            testing_support::MakeTemplate(w, "PB" + std::to_string(i));
        testing_support::MakeTemplate(w, "PHeal");
        procurator_test::ProcuratorArena::weiss_like_controller();
    };
    struct Case {
        const char* what;
        std::string extra;
        std::string problem;
    };
    // Each row sets Active in its own `extra`, so that the single problem reported is the one the
    // row is about.
    const std::vector<Case> cases = {
        {"the test arena", R"(, "Active": true)", ""},
        {"no collider for the dashes", R"(, "Active": true, "Collider": null)",
         "Collider (switched for the dashes)"},
        {"no end object", R"(, "Active": true, "SceneIfTrue": null)", "SceneIfTrue is required"},
        {"no heal", R"(, "Active": true, "HealHeart": null)", "HealHeart is required"},
    };
    for (const Case& c : cases)
        Expect(Problems(procurator_test::ProcuratorArenaJson(false, 100, c.extra), templates),
               c.problem, c.what);
}
