// Checks every data file under an asset folder: each JSON file parses, every scene of the scene
// list and every template builds with known component types, fields and references.
// Usage: validate_assets [ASSET_DIR]. Exit status 1 when anything is wrong.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <string>

#include "game/game_setup.h"
#include "platform/animation.h"
#include "platform/level_data.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/statics.h"
#include "platform/timeline.h"
#include "world/level_objects.h"

namespace fs = std::filesystem;

int main(int argc, char** argv) {
    std::string root = argc > 1 ? argv[1] : std::string(VESPER_SOURCE_DIR) + "/assets";
    if (!fs::is_directory(root)) {
        std::fprintf(stderr, "validate_assets: no folder %s\n", root.c_str());
        return 2;
    }
    root = fs::absolute(root).lexically_normal().string();
    engine::Log::SetEcho(false);
    engine::WorldOptions wo;
    wo.headless = true;
    wo.assetRoot = root;
    engine::World world(wo);
    engine::RunOptions ro;
    ro.headless = true;
    try {
        engine::InstallServices(world, ro);
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s\nvalidate_assets: the engine services cannot start\n", e.what());
        return 1;
    }
    engine::LevelData levels(world);
    levels.Install();
    game::SetupGame(world, ro);
    engine::StaticResets::ResetAll();

    int problems = 0, files = 0;
    auto report = [&](const std::string& what) {
        std::fprintf(stderr, "%s\n", what.c_str());
        ++problems;
    };
    for (auto& entry : fs::recursive_directory_iterator(root)) {
        if (!entry.is_regular_file() || entry.path().extension() != ".json") continue;
        ++files;
        try {
            engine::LevelData::ReadJsonFile(entry.path().string());
        } catch (const std::exception& e) {
            report(e.what());
        }
    }
    if (levels.Scenes().empty()) report(root + "/scenes/scenes.json: no scenes listed");
    // Event numbers listed in the event table, for the level objects' checks.
    std::vector<int> listedEvents;
    try {
        if (fs::exists(root + "/scenes/events.json")) {
            const engine::Json table =
                engine::LevelData::ReadJsonFile(root + "/scenes/events.json");
            for (const auto& [key, entry] : table.at("events").items())
                listedEvents.push_back(std::stoi(key));
        }
    } catch (const std::exception& e) {
        report(std::string("scenes/events.json: ") + e.what());
    }
    auto checkObjects = [&](const std::string& where, std::vector<engine::GameObject*> roots) {
        for (const auto& line : CheckLevelObjects(roots, listedEvents))
            report(where + ": " + line);
    };
    for (auto& [index, name] : levels.Scenes()) {
        try {
            auto file = levels.SceneFile(index);
            engine::LevelData::CheckSceneJson(world, engine::LevelData::ReadJsonFile(*file),
                                              "scenes/" + name);
            std::vector<engine::GameObject*> roots;
            for (const auto& o : world.AllObjects())
                if (o->Alive() && !o->Parent()) roots.push_back(o.get());
            checkObjects("scenes/" + name, roots);
            world.Frame();  // removes what the check built
        } catch (const std::exception& e) {
            report("scene " + std::to_string(index) + ": " + e.what());
        }
    }
    if (fs::is_directory(root + "/templates"))
        for (auto& entry : fs::directory_iterator(root + "/templates")) {
            if (entry.path().extension() != ".json") continue;
            std::string file = "templates/" + entry.path().filename().string();
            try {
                auto built = engine::LevelData::BuildTemplateJson(
                    world, engine::LevelData::ReadJsonFile(entry.path().string()), file);
                checkObjects(file, {built.get()});
            } catch (const std::exception& e) {
                report(e.what());
            }
        }
    // Animation controllers and timelines through their own loaders.
    auto each = [&](const char* folder, const std::function<void(const std::string&)>& load) {
        if (!fs::is_directory(root + "/" + folder)) return;
        for (auto& entry : fs::directory_iterator(root + "/" + folder)) {
            if (entry.path().extension() != ".json") continue;
            try {
                load(entry.path().stem().string());
            } catch (const std::exception& e) {
                report(std::string(folder) + "/" + entry.path().filename().string() + ": " +
                       e.what());
            }
        }
    };
    each("animations",
         [&](const std::string& n) { world.GetService<engine::Animations>()->Controller(n); });
    each("timelines",
         [&](const std::string& n) { world.GetService<engine::Timelines>()->Load(n); });
    // Lines the loaders logged (a template that failed inside a scene, say) count too.
    for (auto& line : engine::Log::Captured())
        if (line.find("not loaded") != std::string::npos) report(line);
    std::printf("validate_assets: %d files, %zu scenes, %d problems\n", files,
                levels.Scenes().size(), problems);
    return problems == 0 ? 0 : 1;
}
