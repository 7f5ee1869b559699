// The validator's checks of the menus' level data.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <string>

#include "fixture.h"
#include "menus/menu_checks.h"
#include "platform/level_data.h"

namespace {

// `navFields` is spliced in right after the "PauseObject" field of the CanvasJoystickControl, so
// it is either empty or starts with a comma. Returns what CheckMenuData reports for that scene.
std::vector<std::string> Problems(const std::string& navFields) {
    testing_support::TestWorld tw;
    std::string scene = R"({"objects": [{"name": "Hud", "components": [{"type": "Canvas"},
        {"type": "CanvasJoystickControl", "PauseObject": "Hud/Pause")" +
                        navFields + R"(}], "children": [
        {"name": "Pause", "active": false, "components": [{"type": "RectTransform"}],
         "children": [{"name": "Back", "components": [{"type": "RectTransform"},
            {"type": "Image"}, {"type": "Button"},
            {"type": "UIElement", "Pointer": "Hud/Pause/Back/Pointer",
             "Button1": "Hud/Pause/Back"}],
          "children": [{"name": "Pointer", "components": [{"type": "RectTransform"}]}]}]}]}]})";
    engine::LevelData::CheckSceneJson(tw.World(), engine::Json::parse(scene), "hud");
    return CheckMenuData(tw.World(), {0});
}

// The same scene is checked with and without the field, so the one problem in the second run can
// come only from its absence.
TEST(MenuChecks, ALevelsPadNavigationNeedsItsFirstControl) {
    EXPECT_TRUE(Problems(R"(, "PointerElement": "Hud/Pause/Back")").empty());
    auto problems = Problems("");
    // An ASSERT, because the next line reads problems[0], which an empty vector does not have.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("needs a PointerElement"), std::string::npos) << problems[0];
}

}  // namespace

namespace {

// The real title with its rush table and boss pictures replaced.
std::vector<std::string> TitleProblems(const engine::Json& scenes, const engine::Json& pictures,
                                       const std::set<int>& listed) {
    testing_support::TestWorld tw;
    engine::Json title = engine::LevelData::ReadJsonFile(std::string(VESPER_SOURCE_DIR) +
                                                         "/assets/scenes/000_title.json");
    // A std::function rather than `auto`, since the lambda calls itself by name to go down through
    // the children. It edits `title` in place through references, so the changes have to be made
    // before the scene is checked.
    std::function<void(engine::Json&)> walk = [&](engine::Json& o) {
        for (auto& c : o["components"])
            if (c["type"] == "MainMenu") {
                c["scenes"] = scenes;
                c["BossesScenes"] = pictures;
            }
        if (o.contains("children"))
            for (auto& ch : o["children"])
                walk(ch);
    };
    for (auto& o : title["objects"])
        walk(o);
    engine::LevelData::CheckSceneJson(tw.World(), title, "title");
    return CheckMenuData(tw.World(), listed);
}

// Builds the object paths in the given order: {104, 105} gives "Menu/Pictures/BossPicture104",
// then "Menu/Pictures/BossPicture105". The order matters, as pictures are matched to rush rows by
// index.
engine::Json Pictures(std::vector<int> order) {
    engine::Json out = engine::Json::array();
    for (int n : order)
        out.push_back("Menu/Pictures/BossPicture" + std::to_string(n));
    return out;
}

}  // namespace

TEST(MenuChecks, EachRushRowShowsItsOwnBossPicture) {
    // 106 is left out on purpose: the row that uses it must be reported. 102, 103 and 107 are
    // absent too, but they occur only as pictures, and a picture without a row is no problem.
    const std::set<int> listed = {0, 100, 101, 104, 105};
    struct Case {
        const char* what;
        engine::Json scenes;
        engine::Json pictures;
        const char* problem;  // empty: none
    };
    // Each failing case breaks one rule only, to yield exactly one problem. With rows {104} and
    // pictures starting at 100, index 0 pairs scene 104 with BossPicture100. In the 106 case the
    // pictures are in step, so just the listing fails. In the last case three rows meet two
    // pictures, and the two that exist match their rows.
    const std::vector<Case> cases = {
        {"the real title", nullptr, nullptr, ""},
        {"rows in step with their pictures",
         {104, 105},
         Pictures({104, 105, 100, 101, 102, 103, 106, 107}),
         ""},
        {"a row before its picture",
         {104},
         Pictures({100, 101, 102, 103, 104, 105, 106, 107}),
         "BossesScenes[0] is BossPicture100, not the picture of boss-rush scene 104"},
        {"a row whose arena is not listed",
         {104, 106},
         Pictures({104, 106, 100, 101, 102, 103, 105, 107}),
         "boss-rush scene 106 is not listed"},
        {"fewer pictures than rows", {100, 104, 105}, Pictures({100, 104}), "a picture per"},
    };
    for (const Case& c : cases) {
        std::vector<std::string> problems;
        // Null scenes mark the unmodified title. It is loaded here directly, because TitleProblems
        // would overwrite its table and pictures with null.
        if (c.scenes.is_null()) {
            testing_support::TestWorld tw;
            engine::LevelData::CheckSceneJson(
                tw.World(),
                engine::LevelData::ReadJsonFile(std::string(VESPER_SOURCE_DIR) +
                                                "/assets/scenes/000_title.json"),
                "title");
            problems = CheckMenuData(tw.World(), listed);
        } else {
            problems = TitleProblems(c.scenes, c.pictures, listed);
        }
        // An empty text expects no problems, and the `continue` keeps such a case away from
        // problems[0] below.
        if (!*c.problem) {
            EXPECT_TRUE(problems.empty()) << c.what << ": " << testing::PrintToString(problems);
            continue;
        }
        // A wrong count ends the whole test, while a wrong text in the EXPECT below lets the
        // remaining cases run.
        ASSERT_EQ(problems.size(), 1u) << c.what << ": " << testing::PrintToString(problems);
        EXPECT_NE(problems[0].find(c.problem), std::string::npos) << c.what << ": " << problems[0];
    }
}
