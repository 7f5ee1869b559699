// The engine's one error type: a missing or destroyed object, a bad index, bad level data.
// The frame loop catches it (and any std::exception) per entry point and per sequence step.
#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>

namespace engine {

class Error : public std::runtime_error {
  public:
    explicit Error(const std::string& what) : std::runtime_error(what) {}
};

// Checked index: throws Error naming `what` when i is outside [0, size).
inline std::size_t CheckIndex(long long i, std::size_t size, const char* what) {
    if (i < 0 || static_cast<std::size_t>(i) >= size) {
        throw Error(std::string("index ") + std::to_string(i) + " out of range for " + what +
                    " (size " + std::to_string(size) + ")");
    }
    return static_cast<std::size_t>(i);
}

}  // namespace engine
