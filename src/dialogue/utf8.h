// UTF-8 sequence lengths, shared by the typewriter and the line-table build step.
#pragma once

#include <cstddef>
#include <string>

// Length of the UTF-8 sequence starting at text[i]; 0 when it is not a valid one.
inline std::size_t Utf8SequenceLength(const std::string& text, std::size_t i) {
    auto lead = static_cast<unsigned char>(text[i]);
    std::size_t len = lead < 0x80           ? 1
                      : (lead >> 5) == 0x6  ? 2
                      : (lead >> 4) == 0xE  ? 3
                      : (lead >> 3) == 0x1E ? 4
                                            : 0;
    if (len == 0 || i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k)
        if ((static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) return 0;
    return len;
}
