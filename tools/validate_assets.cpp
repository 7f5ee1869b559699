// Checks every data file under an asset folder: each JSON file parses, every scene of the scene
// list and every template builds with known component types, fields and references, every
// progress event number in level data is in the event table, and hearts, monsters and step
// zones have the references they need; a walk from the title follows every exit, scene switch
// and title entry, and finds a named scene that does not exist or does not load and a listed
// scene nothing reaches.
// Usage: validate_assets [--unused | --links] [ASSET_DIR]. Exit status 1 when anything is wrong.
// --unused lists the registered component types no scene or template uses, with their kind,
// one a line, instead; --links lists every way from a scene to another, one a line.
#include <cstdio>
#include <filesystem>
#include <functional>
#include <map>
#include <set>
#include <string>

#include "bosses/boss_checks.h"
#include "dialogue/dialogue_data_check.h"
#include "dialogue/dialogue_mass.h"
#include "game/game_setup.h"
#include "game/scene_links.h"
#include "game/type_use.h"
#include "menus/menu_checks.h"
#include "platform/animation.h"
#include "platform/level_data.h"
#include "platform/log.h"
#include "platform/services.h"
#include "platform/statics.h"
#include "platform/timeline.h"
#include "world/level_checks.h"
#include "world/level_objects.h"

namespace fs = std::filesystem;

namespace {

// The boss-rush scenes of the title's table: the `scenes` of every MainMenu in scene 0.
std::set<int> RushTable(const engine::LevelData& levels,
                        const std::function<void(const std::string&)>& report) {
    std::set<int> out;
    std::function<void(const engine::Json&)> walk = [&](const engine::Json& o) {
        for (auto& c : o.value("components", engine::Json::array()))
            if (c.value("type", "") == "MainMenu")
                for (auto& s : c.value("scenes", engine::Json::array()))
                    if (s.is_number_integer()) out.insert(s.get<int>());
        for (auto& ch : o.value("children", engine::Json::array()))
            walk(ch);
    };
    try {
        if (auto title = levels.SceneFile(0)) {
            // Held here: a loop over a member of the temporary would outlive it.
            const engine::Json scene = engine::LevelData::ReadJsonFile(*title);
            for (auto& o : scene.at("objects"))
                walk(o);
        }
    } catch (const std::exception& e) {
        report(std::string("the title's boss-rush table: ") + e.what());
    }
    return out;
}

}  // namespace

int main(int argc, char** argv) {
    bool unusedOnly = false, linksOnly = false;
    std::string root = std::string(VESPER_SOURCE_DIR) + "/assets";
    for (int i = 1; i < argc; ++i) {
        const std::string arg = argv[i];
        if (arg == "--unused")
            unusedOnly = true;
        else if (arg == "--links")
            linksOnly = true;
        else
            root = arg;
    }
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
    if (unusedOnly) {
        std::set<std::string> used;
        for (const char* folder : {"scenes", "templates"}) {
            if (!fs::is_directory(root + "/" + folder)) continue;
            for (auto& entry : fs::directory_iterator(root + "/" + folder))
                if (entry.path().extension() == ".json") try {
                        game::CollectTypesUsed(
                            engine::LevelData::ReadJsonFile(entry.path().string()), used);
                    } catch (const std::exception& e) {
                        std::fprintf(stderr, "%s\n", e.what());
                    }
        }
        for (const game::UnusedType& t : game::UnusedTypes(world.Registry(), used))
            std::printf("%s\t%s\n", t.name.c_str(), t.kind.c_str());
        return 0;
    }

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
    std::set<int> listed;
    for (auto& [index, name] : levels.Scenes())
        listed.insert(index);
    if (levels.Scenes().empty()) report(root + "/scenes/scenes.json: no scenes listed");
    // Music tracks of the sound bank, for the music indices a fight requests.
    BossDataLimits bossLimits;
    try {
        const engine::Json bank = engine::LevelData::ReadJsonFile(root + "/audio/bank.json");
        bossLimits.musicTracks = static_cast<int>(bank.at("music").size());
        bossLimits.sounds = static_cast<int>(bank.at("sounds").size());
    } catch (const std::exception& e) {
        report(std::string("audio/bank.json: ") + e.what());
    }
    // The event table, read once: every check of event numbers uses it.
    std::map<int, std::string> events;
    {
        std::vector<std::string> found;
        const std::string table = root + "/scenes/events.json";
        if (fs::is_regular_file(table)) {
            try {
                events = world::ReadEventTable(engine::LevelData::ReadJsonFile(table),
                                               "scenes/events.json", found);
            } catch (const std::exception& e) {
                found.push_back(e.what());
            }
        } else {
            found.push_back("scenes/events.json: missing");
        }
        for (auto& line : found)
            report(line);
    }
    std::vector<int> listedEvents;
    for (auto& [number, meaning] : events)
        listedEvents.push_back(number);
    bossLimits.events.insert(listedEvents.begin(), listedEvents.end());
    const std::set<int> rushScenes = RushTable(levels, report);
    // Dialogue, cutscene and music references of every scene; the audio tables of the title's
    // service stand in for scenes that bring none.
    DialogueDataLimits limits;
    limits.lines = DialogueMass::kEntries;
    limits.checkEvents = true;
    limits.events.insert(listedEvents.begin(), listedEvents.end());
    try {
        if (auto title = levels.SceneFile(0)) {
            engine::Json t = engine::LevelData::ReadJsonFile(*title);
            for (auto& o : t["objects"])
                for (auto& c : o.value("components", engine::Json::array()))
                    if (c.value("type", "") == "AudioMass") {
                        limits.voices =
                            static_cast<int>(c.value("Voicemass", engine::Json::array()).size());
                        limits.tracks =
                            static_cast<int>(c.value("Audiomass", engine::Json::array()).size());
                        limits.sounds =
                            static_cast<int>(c.value("Soundmass", engine::Json::array()).size());
                    }
        }
    } catch (const std::exception& e) {
        report(e.what());
    }
    // Templates as data, for the checks that follow references into them.
    std::map<std::string, engine::Json> templates;
    if (fs::is_directory(root + "/templates"))
        for (auto& entry : fs::directory_iterator(root + "/templates"))
            if (entry.path().extension() == ".json") try {
                    templates[entry.path().stem().string()] =
                        engine::LevelData::ReadJsonFile(entry.path().string());
                } catch (const std::exception&) {
                    // Reported above.
                }
    std::vector<std::string> found;
    game::SceneWalkInput walk;
    walk.listed = levels.Scenes();
    walk.templates = templates;
    walk.codeLinks = game::TitleCodeLinks();
    try {
        walk.unreached = game::ReadUnreachedNotes(
            engine::LevelData::ReadJsonFile(root + "/scenes/scenes.json"), found);
    } catch (const std::exception&) {
        // Reported above.
    }
    for (auto& [index, name] : levels.Scenes()) {
        const std::string where = "scenes/" + name;
        try {
            auto file = levels.SceneFile(index);
            const engine::Json json = engine::LevelData::ReadJsonFile(*file);
            walk.files[index] = json;
            for (auto& p : CheckDialogueData(json, where, limits))
                report(p);
            world::CheckLevelFile(json, where, templates, events, found);
            engine::LevelData::CheckSceneJson(world, json, where);
            // The scene's objects stay until the frame ends: the built objects are checked here.
            bossLimits.rushScene = rushScenes.count(index) > 0;
            for (const std::string& problem : CheckBossData(world, bossLimits))
                report("scene " + std::to_string(index) + ": " + problem);
            for (auto& line : CheckMenuData(world, listed))
                report("scene " + std::to_string(index) + ": " + line);
            std::vector<engine::GameObject*> roots;
            for (const auto& o : world.AllObjects())
                if (o->Alive() && !o->Parent()) roots.push_back(o.get());
            for (const auto& line : CheckLevelObjects(roots, listedEvents))
                report(where + ": " + line);
            world.Frame();  // removes what the check built
        } catch (const std::exception& e) {
            report("scene " + std::to_string(index) + ": " + e.what());
            walk.broken[index] = e.what();
        }
    }
    if (linksOnly) {
        std::vector<game::SceneLink> links = walk.codeLinks;
        for (auto& [index, json] : walk.files)
            for (auto& l : game::SceneLinksOf(json, index, walk.templates))
                links.push_back(l);
        for (const game::SceneLink& l : links)
            std::printf("%d -> %d\t%s\n", l.from, l.to, l.how.c_str());
        return 0;
    }
    for (auto& line : game::WalkScenes(walk))
        report(line);
    for (auto& [name, json] : templates) {
        const std::string file = "templates/" + name + ".json";
        world::CheckLevelFile(json, file, templates, events, found);
        try {
            auto built = engine::LevelData::BuildTemplateJson(world, json, file);
            for (const auto& line : CheckLevelObjects({built.get()}, listedEvents))
                report(file + ": " + line);
        } catch (const std::exception& e) {
            report(e.what());
        }
    }
    for (auto& line : found)
        report(line);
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
