// UTF-8 sequence lengths, shared by the typewriter and the line-table build step.
#pragma once

#include <cstddef>
#include <string>

// Length of the UTF-8 sequence starting at text[i]; 0 when it is not a valid one. Overlong
// forms, UTF-16 surrogates (U+D800..U+DFFF) and code points above U+10FFFF are not valid.
inline std::size_t Utf8SequenceLength(const std::string& text, std::size_t i) {
    auto byte = [&](std::size_t k) { return static_cast<unsigned char>(text[i + k]); };
    unsigned char lead = byte(0);
    std::size_t len = lead < 0x80                    ? 1
                      : lead >= 0xC2 && lead <= 0xDF ? 2
                      : lead >= 0xE0 && lead <= 0xEF ? 3
                      : lead >= 0xF0 && lead <= 0xF4 ? 4
                                                     : 0;
    if (len == 0 || i + len > text.size()) return 0;
    for (std::size_t k = 1; k < len; ++k)
        if ((byte(k) & 0xC0) != 0x80) return 0;
    // The second byte's range that the lead allows.
    unsigned char second = len > 1 ? byte(1) : 0x80;
    if (lead == 0xE0 && second < 0xA0) return 0;   // overlong three-byte form
    if (lead == 0xED && second >= 0xA0) return 0;  // surrogate
    if (lead == 0xF0 && second < 0x90) return 0;   // overlong four-byte form
    if (lead == 0xF4 && second >= 0x90) return 0;  // above U+10FFFF
    return len;
}
