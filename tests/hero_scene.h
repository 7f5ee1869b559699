// A level scene around the real hero, heads-up and touch-control templates, for hero tests.
#pragma once

#include <string>

#include "fixture.h"
#include "hero/aim.h"
#include "hero/character1.h"
#include "hero/joystick.h"
#include "hero/move_script.h"
#include "hero/spells.h"
#include "platform/animation.h"
#include "platform/level_data.h"
#include "platform/physics.h"
#include "platform/world.h"
#include "state/options.h"

namespace hero_test {

// The scene: heads-up, hero at `heroAt`, touch controls, then `extra` objects (JSON, comma
// separated, may be empty).
inline std::string HeroScene(const std::string& extra = "", const std::string& heroAt = "[0, 0]") {
    return R"({"objects": [
        {"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
         "components": [{"type": "Camera"}]},
        {"template": "HeroHud"},
        {"template": "Hero", "position": )" +
           heroAt + R"(},
        {"template": "TouchControls"})" +
           (extra.empty() ? "" : ",\n" + extra) + "]}";
}

// The title scene's audio service object (clip tables and channels), as JSON.
inline std::string AudioSystemJson() {
    engine::Json title = engine::LevelData::ReadJsonFile(std::string(VESPER_SOURCE_DIR) +
                                                         "/assets/scenes/000_title.json");
    for (auto& o : title["objects"])
        if (o.value("name", "") == "AudioSystem") return o.dump();
    return "";
}

struct HeroWorld {
    testing_support::TestWorld tw;
    engine::GameObject* hero = nullptr;

    explicit HeroWorld(const std::string& extra = "", const std::string& heroAt = "[0, 0]",
                       bool gamepad = false) {
        // After the fixture's reset of every static, before the hero's creation.
        Options::IsRealJoystick = gamepad;
        tw.LoadJson(HeroScene(extra, heroAt));
        hero = tw.World().FindWithTag("Player");
        tw.Step();  // Start of every component
    }
    engine::Animator& Anim() { return hero->RequireComponent<engine::Animator>(); }
    engine::Rigidbody2D& Body() { return hero->RequireComponent<engine::Rigidbody2D>(); }
    Spells& HeroSpells() { return hero->RequireComponent<Spells>(); }
    Joystick& MoveStick() { return moveScript::JStick.Get(); }
    Joystick& AimStick() { return moveScript::AimJStick.Get(); }
    engine::Vec2 Pos() { return hero->Position().XY(); }
    int Facing() { return Anim().GetInteger("Vector"); }
};

}  // namespace hero_test
