// Template files: the input is the template "Fuzz" of a fresh world (the store keeps what
// loaded); other names load from the real assets, so a reference back to itself or to a real
// template goes through the world's template store.
#include "fuzz_world.h"

namespace {
const std::string* g_input = nullptr;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzWorld worlds(1);
    engine::World& world = worlds.Next();
    const std::string text = fuzz::Text(data, size);
    g_input = &text;
    world.SetTemplateLoader([](engine::World& w,
                               std::string_view name) -> std::shared_ptr<engine::GameObject> {
        try {
            if (name == "Fuzz")
                return engine::LevelData::BuildTemplateJson(
                    w, engine::LevelData::ParseJson(*g_input, "fuzz template"), "fuzz template");
            if (!engine::World::SafeAssetName(name)) return nullptr;
            std::string file = "templates/" + std::string(name) + ".json";
            return engine::LevelData::BuildTemplateJson(
                w, engine::LevelData::ReadJsonFile(w.AssetPath(file)), file);
        } catch (const std::exception&) {
            return nullptr;
        }
    });
    try {
        if (engine::GameObject* t = world.GetTemplate("Fuzz")) {
            // An instance of it, as a scene would make, built and removed again.
            engine::Json scene = {{"objects", {{{"template", "Fuzz"}}}}};
            engine::LevelData::CheckSceneJson(world, scene, "fuzz instance");
            (void)t;
        }
    } catch (const std::exception&) {
    }
    g_input = nullptr;
    return 0;
}
