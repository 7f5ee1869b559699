// Line tables: a script file through the table build.
#include <cstddef>
#include <cstdint>
#include <stdexcept>
#include <string>

#include "readers.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    try {
        fuzz::ReadLineTable(std::string(reinterpret_cast<const char*>(data), size));
    } catch (const std::exception&) {
    }
    return 0;
}
