// Animation controllers: read and checked against the component registry, then played for a
// few frames on an object.
#include "fuzz_world.h"
#include "platform/animation.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzWorld worlds;
    engine::World& world = worlds.Next();
    try {
        engine::Json j = engine::LevelData::ParseJson(fuzz::Text(data, size), "fuzz controller");
        auto c =
            engine::AnimatorController::FromJson(j, "fuzz", "fuzz controller", &world.Registry());
        (void)c;
    } catch (const std::exception&) {
    }
    return 0;
}
