// Small scenes and helpers shared by the monster and level-object tests.
#pragma once

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "fixture.h"
#include "platform/level_data.h"
#include "platform/physics.h"
#include "platform/world.h"

namespace world_test {

// A moving trigger shot tagged `tag` (a hero projectile stand-in) placed at `at`.
inline engine::GameObject& Shot(engine::World& world, const std::string& tag, engine::Vec2 at) {
    auto& o = world.CreateObject("Shot-" + tag);
    o.SetTag(tag);
    o.SetPosition(at);
    o.AddComponent<engine::Rigidbody2D>();
    auto& col = o.AddComponent<engine::CircleCollider2D>();
    col.SetRadius(0.1f);
    col.SetTrigger(true);
    return o;
}

// Where the hero can throw a sword at a heart at `heart`: the spot three units off it along one
// of the aim stick's eight directions nearest to `at`, inside the room's half size `room`, and
// that direction (from the heart to the spot). None when every such spot is outside.
struct ThrowLine {
    engine::Vec2 spot, dir;
};
inline std::optional<ThrowLine> NearestThrowLine(engine::Vec2 heart, engine::Vec2 at,
                                                 engine::Vec2 room) {
    std::optional<ThrowLine> line;
    float best = 1e9f;
    for (int i = 0; i < 8; ++i) {
        const float a = static_cast<float>(i) * 3.14159265f / 4;
        const engine::Vec2 d{std::round(std::cos(a)), std::round(std::sin(a))};
        const engine::Vec2 s = heart + d.Normalized() * 3.f;
        if (std::fabs(s.x) > room.x || std::fabs(s.y) > room.y) continue;
        if (const float cost = (s - at).Length(); cost < best) {
            best = cost;
            line = ThrowLine{s, d};
        }
    }
    return line;
}

inline constexpr int kCreditsScene = 119;

// Frames of 1/60 s that cover `seconds` of game time.
inline int FramesFor(double seconds) {
    return static_cast<int>(seconds * 60.0 + 0.5);
}

// The rooms of the asset scene list: the title's 0 and the credits' 119 are left out.
inline std::vector<int> SceneIndices() {
    const std::string dir = std::string(VESPER_SOURCE_DIR) + "/assets/scenes/";
    engine::Json list = engine::LevelData::ReadJsonFile(dir + "scenes.json");
    std::vector<int> out;
    for (auto it = list["scenes"].begin(); it != list["scenes"].end(); ++it)
        if (int index = std::stoi(it.key()); index != 0 && index != kCreditsScene)
            out.push_back(index);
    return out;
}

}  // namespace world_test
