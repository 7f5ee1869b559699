// The validator's checks of the menus' level data.
#include <gtest/gtest.h>

#include <string>

#include "fixture.h"
#include "menus/menu_checks.h"
#include "platform/level_data.h"

namespace {

// Splices navFields into the CanvasJoystickControl object straight after PauseObject, so the text
// must be empty or begin with a comma; the rest of the scene is the same for each call.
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

TEST(MenuChecks, ALevelsPadNavigationNeedsItsFirstControl) {
    // The control case: with the field present the scene gives no problems, so the one found below
    // comes from leaving it out.
    EXPECT_TRUE(Problems(R"(, "PointerElement": "Hud/Pause/Back")").empty());
    auto problems = Problems("");
    // ASSERT rather than EXPECT, since problems[0] below must not be read from an empty list.
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_NE(problems[0].find("needs a PointerElement"), std::string::npos) << problems[0];
}

}  // namespace
