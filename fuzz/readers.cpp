/*
 * Feeds one input's text or bytes to the parser the engine or game uses for that format and drops
 * the result. Refusals leave as exceptions for the caller to catch, and a normal return means the
 * input was accepted. The readers share no state of their own, but those given a world work on it
 * directly, and the template reader leaves its loader installed there.
 */
#include "readers.h"

#include <cstdlib>
#include <fstream>
#include <span>

#include "platform/animation.h"
#include "platform/input.h"
#include "platform/level_data.h"
#include "platform/prefs.h"
#include "platform/timeline.h"
#include "platform/world.h"
#include "state/vesper_save_record.h"

namespace fuzz {

void ReadScene(engine::World& world, const std::string& text) {
    engine::Json scene = engine::LevelData::ParseJson(text, "fuzz scene");
    engine::LevelData::CheckSceneJson(world, scene, "fuzz scene");
}

void ReadTemplate(engine::World& world, const std::string& text) {
    // The loader keeps a reference to `text` and stays in the world after the return, so `text`
    // must outlive every later template lookup there.
    world.SetTemplateLoader(
        [&text](engine::World& w, std::string_view name) -> std::shared_ptr<engine::GameObject> {
            try {
                if (name == "Fuzz")
                    return engine::LevelData::BuildTemplateJson(
                        w, engine::LevelData::ParseJson(text, "fuzz template"), "fuzz template");
                if (!engine::World::SafeAssetName(name)) return nullptr;
                std::string file = "templates/" + std::string(name) + ".json";
                return engine::LevelData::BuildTemplateJson(
                    w, engine::LevelData::ReadJsonFile(w.AssetPath(file)), file);
            } catch (const std::exception&) {
                // A failed load, of "Fuzz" itself or of a template it refers to, becomes null
                // here; for "Fuzz" the check below turns that back into an exception.
                return nullptr;
            }
        });
    if (!world.GetTemplate("Fuzz")) throw engine::Error("the template did not load");
    engine::Json scene = {{"objects", {{{"template", "Fuzz"}}}}};
    engine::LevelData::CheckSceneJson(world, scene, "fuzz instance");
}

void ReadController(engine::World& world, const std::string& text) {
    engine::AnimatorController::FromJson(engine::LevelData::ParseJson(text, "fuzz controller"),
                                         "fuzz", "fuzz controller", &world.Registry());
}

void ReadTimeline(engine::World& world, const std::string& text) {
    engine::Timeline::FromJson(engine::LevelData::ParseJson(text, "fuzz timeline"), "fuzz",
                               "fuzz timeline", world);
}

void ReadSave(const std::string& bytes) {
    auto r = VesperRoraSaving::Deserialize(std::span<const std::uint8_t>(
        reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()));
    const auto written = r.Serialize();
    // Compares the two written forms, not the input, so bytes that are accepted but written
    // differently still pass. Aborts because a throw would count as a refusal.
    if (VesperRoraSaving::Deserialize(written).Serialize() != written) std::abort();
}

void ReadPrefs(const std::string& folder, const std::string& text) {
    {
        // The inner scope closes the stream, so the text is flushed to disk before Prefs is built
        // on the folder.
        std::ofstream out(folder + "/prefs.json", std::ios::binary | std::ios::trunc);
        out << text;
    }
    engine::Prefs prefs(engine::PrefsOptions{folder});
    for (const char* key : {"TheFirstLaunch", "Language", "MusicVolume", "SoundVolume"})
        (void)prefs.GetInt(key);
}

void ReadInputScript(engine::World& world, const std::string& text) {
    engine::InputOptions options;
    options.headless = true;
    engine::Input input(world, options);
    input.Script(text, "fuzz script");
    for (int i = 0; i < 3; ++i) {
        input.PollInput(world);
        (void)input.GetAxis("Horizontal");
        (void)input.GetButton("FireAim");
        (void)input.AnyKey();
    }
}

}  // namespace fuzz
