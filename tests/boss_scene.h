// Scenes for the boss tests: the real hero with a rush controller and its score panel, and
// animation controllers with the parameters the boss code drives.
#pragma once

#include <functional>
#include <string>

#include "bosses/boss_mode.h"
#include "hero_scene.h"
#include "platform/animation.h"
#include "platform/ui.h"

namespace boss_test {

// Controllers read back by the tests: "rush_panel" (Category, ScoreDisappear) and "boss_body"
// (Fight, Damaged, Death). Added before the scene is built.
inline void AddControllers() {
    engine::Animations::Get().AddController("rush_panel", engine::Json::parse(R"({
        "parameters": {"Category": {"type": "int", "default": 0},
                       "ScoreDisappear": {"type": "trigger"}},
        "clips": {"c": {"frames": ["ui/button"]}}, "states": {"S": {"clip": "c"}}})"));
    engine::Animations::Get().AddController("boss_body", engine::Json::parse(R"({
        "parameters": {"Fight": {"type": "bool"}, "Damaged": {"type": "bool"},
                       "Death": {"type": "bool"}},
        "clips": {"c": {"frames": ["ui/button"]}}, "states": {"S": {"clip": "c"}}})"));
}

// The rush controller "BossMode" with its black image, score panel and texts; `spells` is its
// loadout as JSON.
inline std::string RushControllerJson(const std::string& spells = "[1, 2, 0, 4]") {
    auto text = [](const char* name, const char* caption) {
        return std::string(R"({"name": ")") + name +
               R"(", "components": [{"type": "RectTransform"}, {"type": "Text", "text": ")" +
               caption + R"("}]})";
    };
    return R"({"name": "RushCanvas", "components": [{"type": "Canvas"}], "children": [
          {"name": "Black", "components": [{"type": "RectTransform"},
                                           {"type": "Image", "color": [0, 0, 0, 0]}]},
          {"name": "Score", "active": false, "components": [{"type": "RectTransform"},
              {"type": "Animator", "controller": "rush_panel"}], "children": [)" +
           text("Time", "Time: ") + "," + text("Dmg", "Damage: ") + "," +
           text("Attacks", "Attacks: ") + "," + text("Category", "Grade: ") + R"(,
              {"name": "Grade", "components": [{"type": "RectTransform"}, {"type": "Image"},
                  {"type": "Animator", "controller": "rush_panel"}]}]}]},
        {"name": "BossMode", "components": [{"type": "BossMode",
            "BlackImage": "RushCanvas/Black", "Score": "RushCanvas/Score",
            "CategoryImage": "RushCanvas/Score/Grade",
            "BossTimeText": "RushCanvas/Score/Time", "BossDmgText": "RushCanvas/Score/Dmg",
            "BossAttacksText": "RushCanvas/Score/Attacks",
            "BossCategoryText": "RushCanvas/Score/Category", "spells": )" +
           spells + "}]}";
}

// The real hero scene plus `extra` objects, after the controllers are added. One frame is
// stepped, so every Start has run.
struct BossWorld {
    testing_support::TestWorld tw;
    engine::GameObject* hero = nullptr;

    // `before` runs after the fixture's reset of the statics, before the scene is built.
    explicit BossWorld(const std::string& extra, const std::string& heroAt = "[0, 0]",
                       const std::function<void()>& before = {}) {
        if (before) before();
        AddControllers();
        tw.LoadJson(hero_test::HeroScene(extra, heroAt));
        hero = tw.World().FindWithTag("Player");
        tw.Step();
    }
    std::string TextOf(const std::string& path) {
        return tw.Require("RushCanvas").FindChild(path)->RequireComponent<engine::Text>().text;
    }
    engine::GameObject& Score() { return *tw.Require("RushCanvas").FindChild("Score"); }
};

}  // namespace boss_test
