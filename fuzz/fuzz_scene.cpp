// Scene files: parsed, built and resolved as the asset validator does, then removed.
#include "fuzz_world.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzWorld worlds;
    engine::World& world = worlds.Next();
    try {
        engine::Json scene = engine::LevelData::ParseJson(fuzz::Text(data, size), "fuzz scene");
        engine::LevelData::CheckSceneJson(world, scene, "fuzz scene");
    } catch (const std::exception&) {
        // A clear error is the expected answer to bad data.
    }
    return 0;
}
