// The validator's checks of the PenekKing's and Beatrix's level data, on their test arenas with
// one fault each.
#include <gtest/gtest.h>

#include <functional>

#include "beatrix_scene.h"
#include "bosses/boss_checks.h"
#include "penek_king_scene.h"

namespace {

// Problems of a scene built only for checking, after `edit` changed its text.
std::vector<std::string> Problems(std::string extra, const std::function<void(std::string&)>& edit,
                                  bool rushTable) {
    // A new world for each call keeps the objects of one case from hiding or causing problems in
    // the next.
    testing_support::TestWorld tw;
    boss_test::AddControllers();
    std::string scene = hero_test::HeroScene(extra);
    // The edit works on the text before it is parsed and must leave valid JSON. A null function
    // tests false and leaves the scene as built.
    if (edit) edit(scene);
    engine::LevelData::CheckSceneJson(tw.World(), engine::Json::parse(scene), "arena");
    BossDataLimits limits;
    limits.musicTracks = 20;
    limits.sounds = 21;
    // Kept apart from the arena's own rush setting, so that a story arena can be checked as a rush
    // table.
    limits.rushScene = rushTable;
    return CheckBossData(tw.World(), limits);
}

// Changes the first occurrence only. A pattern that is not found fails the test, so a case cannot
// quietly run on an unedited scene. The ASSERT returns from this function only and needs it to
// return void.
void Replace(std::string& s, const std::string& from, const std::string& to) {
    auto at = s.find(from);
    ASSERT_NE(at, std::string::npos) << from;
    s.replace(at, from.size(), to);
}

}  // namespace

TEST(StandAloneBossChecks, OneFaultEachIsReported) {
    struct Case {
        const char* what;
        bool beatrix, rush, rushTable;
        std::function<void(std::string&)> edit;
        const char* problem;  // empty: none
    };
    // The patterns must match the generated text to the character, spaces and the digits of
    // 2.000000 included.
    const std::vector<Case> cases = {
        {"the king's arena as built", false, false, false, nullptr, ""},
        {"the king's rush arena as built", false, true, true, nullptr, ""},
        {"no Force", false, false, false,
         [](std::string& s) { Replace(s, R"("Force": 2.000000)", R"("Force": 0)"); }, "Force"},
        {"a wall missing", false, false, false,
         [](std::string& s) { Replace(s, R"("name": "solidbottom2")", R"("name": "wall")"); },
         "\"solidbottom2\""},
        {"four speech objects", false, false, false,
         [](std::string& s) { Replace(s, R"(, "Phrase4"])", "]"); }, "Phrases needs 5"},
        {"a rush-table king without the flag", false, false, true, nullptr, "BossModeflag"},
        {"the rush controller not named Boss", false, true, false,
         [](std::string& s) {
             // Name and reference change together, so the reference still finds its object and the
             // name is the only fault.
             Replace(s, R"("name": "Boss")", R"("name": "Rush")");
             Replace(s, R"("BossModeObj": "Boss")", R"("BossModeObj": "Rush")");
         },
         "controller object \"Boss\""},
        {"Beatrix's arena as built", true, false, false, nullptr, ""},
        {"Beatrix's rush arena as built", true, true, true, nullptr, ""},
        {"nine shadow layers", true, false, false,
         [](std::string& s) { Replace(s, R"(, "Tile9"])", "]"); }, "Tiles needs 10"},
        {"twelve templates", true, false, false,
         [](std::string& s) {
             // The star is the last entry, right behind the fog. The comma after the fog must go
             // with it, or the list would not parse.
             Replace(s, R"("template:BeatrixFog",)", R"("template:BeatrixFog")");
             Replace(s, R"("template:BeatrixStar"])", "]");
         },
         "Bullets needs 13"},
        {"the heart shown at the start", true, false, false,
         [](std::string& s) {
             Replace(s, R"("name": "Heart", "layer": "Heart", "active": false)",
                     R"("name": "Heart", "layer": "Heart")");
         },
         "Heart must start hidden"},
        {"two teleport points", true, false, false,
         [](std::string& s) {
             // Only posX loses a point, so the two lists no longer agree in length.
             Replace(s, R"("posX": [-25, -22.5, -20])", R"("posX": [-25, -20])");
         },
         "posX and posY"},
        {"no ending in the story", true, false, false,
         [](std::string& s) { Replace(s, R"("Director": "Ending",)", ""); }, "Director"},
        {"the rush controller not named BOSS2", true, true, false,
         [](std::string& s) {
             Replace(s, R"("name": "BOSS2")", R"("name": "Rush")");
             Replace(s, R"("BossModeObj": "BOSS2")", R"("BossModeObj": "Rush")");
         },
         "controller object \"BOSS2\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        std::string extra = c.beatrix ? beatrix_test::ArenaJson({.rush = c.rush})
                                      : penek_test::KingArenaJson({.rush = c.rush});
        auto problems = Problems(extra, c.edit, c.rushTable);
        if (!*c.problem) {
            EXPECT_TRUE(problems.empty()) << testing::PrintToString(problems);
            continue;
        }
        // Exactly one problem: a fault must not set off further complaints. Stopping here also
        // protects the access to problems[0].
        ASSERT_EQ(problems.size(), 1u) << testing::PrintToString(problems);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << problems[0];
    }
}
