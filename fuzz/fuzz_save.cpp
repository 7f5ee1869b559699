// The save file.
#include "fuzz_world.h"
#include "readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzWorld quiet;  // for the quiet log only
    engine::Log::ClearCapture();
    try {
        fuzz::ReadSave(fuzz::Text(data, size));
    } catch (const std::exception&) {
    }
    return 0;
}
