// Every registered component type is placed by some scene or template, so every kind of
// monster, puzzle, hazard, heal, interactable, comment, music trigger, gated object and
// cutscene the game has is met somewhere in play.
#include <gtest/gtest.h>

#include <filesystem>
#include <set>
#include <string>

#include "fixture.h"
#include "game/type_use.h"
#include "platform/level_data.h"

namespace {

namespace fs = std::filesystem;
using engine::Json;

// Types no level data needs to name, each with its reason.
const std::set<std::string> kNoSceneNeeds = {
    "Joystick",           // the touch kit's base stick: the controls place its two kinds
    "Demoscripts",        // an empty class: no field, no behaviour
    "SetFPS",             // an empty class: no field, no behaviour
    "GoogleAuth",         // static hooks that do nothing; the fights call them
    "PolygonCollider2D",  // an engine shape no room asks for
    // The Duke's attacks copy his own templates (pyroblast, crescent, rapier, scythe, sword);
    // none fires these kinds, and placed bare in a room they would fly once at its start.
    "KineticBullet2", "KineticRapier", "KineticStar", "KineticWall",
    "GoURL",  // the game has no web page yet; the credits leave on any press
};

std::set<std::string> TypesInAssets() {
    std::set<std::string> used;
    const fs::path root = fs::path(VESPER_SOURCE_DIR) / "assets";
    for (const char* folder : {"scenes", "templates"})
        for (auto& e : fs::directory_iterator(root / folder))
            if (e.path().extension() == ".json")
                game::CollectTypesUsed(engine::LevelData::ReadJsonFile(e.path().string()), used);
    return used;
}

TEST(TypeCoverage, CountsComponentsOverridesAndChildrenAndBasesThroughTheirKinds) {
    testing_support::TestWorld tw;
    std::set<std::string> used;
    game::CollectTypesUsed(Json::parse(R"({"objects": [
        {"name": "A", "components": [{"type": "Level"}],
         "children": [{"name": "B", "components": [{"type": "spikes"}]}]},
        {"template": "T", "fields": {"MusicStep": {"idmusic": 2}}}]})"),
                           used);
    game::CollectTypesUsed(Json::parse(R"({"name": "T", "components": [{"type": "Weiss"}]})"),
                           used);
    EXPECT_EQ(used, (std::set<std::string>{"Level", "spikes", "MusicStep", "Weiss"}));
    std::set<std::string> unused;
    for (auto& t : game::UnusedTypes(tw.Registry(), used))
        unused.insert(t.name);
    for (const char* u : {"Level", "spikes", "MusicStep", "Weiss", "BaseBossClass"})
        EXPECT_FALSE(unused.count(u)) << u << " is used (BaseBossClass through Weiss)";
    EXPECT_TRUE(unused.count("Silvia"));
    EXPECT_EQ(game::TypeKind("spikes"), "hazard");
    EXPECT_EQ(game::TypeKind("HpOnStep"), "heal");
    EXPECT_EQ(game::TypeKind("Camera"), "other");
}

TEST(TypeCoverage, EveryTypeIsUsedByLevelData) {
    testing_support::TestWorld tw;
    std::string missing, used;
    for (const auto& t : game::UnusedTypes(tw.Registry(), TypesInAssets()))
        if (!kNoSceneNeeds.count(t.name)) missing += "  " + t.name + " (" + t.kind + ")\n";
    EXPECT_EQ(missing, "") << "registered types no scene or template uses:\n" << missing;
    const std::set<std::string> inAssets = TypesInAssets();
    for (const std::string& n : kNoSceneNeeds) {
        EXPECT_TRUE(tw.Registry().Find(n)) << n << " is no registered type";
        if (inAssets.count(n)) used += " " + n;
    }
    EXPECT_EQ(used, "") << "level data uses types listed as needing none:" << used;
}

}  // namespace
