// The save file: a record that reads back writes again and reads back the same.
#include <cstdlib>

#include "fuzz_world.h"
#include "state/vesper_save_record.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    static fuzz::FuzzWorld quiet;  // only for the quiet log
    engine::Log::ClearCapture();
    VesperRoraSaving r;
    try {
        r = VesperRoraSaving::Deserialize(std::span<const std::uint8_t>(data, size));
    } catch (const std::exception&) {
        return 0;
    }
    auto again = VesperRoraSaving::Deserialize(r.Serialize());
    if (again.Serialize() != r.Serialize()) std::abort();
    return 0;
}
