// The preferences file.
#include "fuzz_world.h"
#include "readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzWorld quiet;  // for the quiet log only
    static const std::string folder = fuzz::ScratchDir("prefs");
    engine::Log::ClearCapture();
    try {
        fuzz::ReadPrefs(folder, fuzz::Text(data, size));
    } catch (const std::exception&) {
    }
    return 0;
}
