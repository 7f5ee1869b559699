// Timelines, with their clip controllers from the assets.
#include "fuzz_world.h"
#include "readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzWorld worlds;
    engine::World& world = worlds.Next();
    try {
        fuzz::ReadTimeline(world, fuzz::Text(data, size));
    } catch (const std::exception&) {
        // A clear error is the answer to bad data.
    }
    return 0;
}
