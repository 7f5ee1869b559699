// Timelines: read with their clip controllers through the Animations service.
#include "fuzz_world.h"
#include "platform/timeline.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzWorld worlds;
    engine::World& world = worlds.Next();
    try {
        engine::Json j = engine::LevelData::ParseJson(fuzz::Text(data, size), "fuzz timeline");
        auto t = engine::Timeline::FromJson(j, "fuzz", "fuzz timeline", world);
        (void)t;
    } catch (const std::exception&) {
    }
    return 0;
}
