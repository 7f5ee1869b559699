// Input scripts: parsed into a fresh scripted input and applied over a few polls.
#include "fuzz_world.h"
#include "platform/input.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzWorld worlds;
    engine::World& world = worlds.Next();
    engine::InputOptions options;
    options.headless = true;
    engine::Input input(world, options);
    try {
        input.Script(fuzz::Text(data, size), "fuzz script");
    } catch (const std::exception&) {
        return 0;
    }
    for (int i = 0; i < 3; ++i) {
        input.PollInput(world);
        (void)input.GetAxis("Horizontal");
        (void)input.GetButton("FireAim");
        (void)input.AnyKey();
    }
    return 0;
}
