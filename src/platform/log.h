// Debug log: plain lines to standard error and to an optional sink that tests read.
#pragma once

#include <functional>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class Log {
  public:
    // Writes one line. Lines never carry a prefix: the game's log lines are exact texts.
    static void Write(std::string_view line);

    template <class... Args>
    static void Line(const Args&... args) {
        std::ostringstream out;
        (out << ... << args);
        Write(out.str());
    }

    // When false, lines still reach the capture but not standard error (quiet tests).
    static void SetEcho(bool echo);

    // Captured lines since the last ClearCapture (always recorded; bounded to the newest 100k).
    static const std::vector<std::string>& Captured();
    static void ClearCapture();
    static bool Contains(std::string_view fragment);
};

}  // namespace engine
