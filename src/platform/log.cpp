/*
 * Appends log lines to one buffer shared by the whole process and, while echo is on, also sends
 * them to standard error.
 */
#include "platform/log.h"

#include <cstdio>

namespace engine {
namespace {
bool g_echo = true;
std::vector<std::string>& Lines() {
    static std::vector<std::string> lines;
    return lines;
}
constexpr std::size_t kMaxLines = 100000;
}  // namespace

void Log::Write(std::string_view line) {
    if (g_echo) {
        std::fwrite(line.data(), 1, line.size(), stderr);
        std::fputc('\n', stderr);
    }
    auto& lines = Lines();
    // At 100000 stored lines the oldest 50000 go in one block, so the costly shift happens once
    // per 50000 writes.
    if (lines.size() >= kMaxLines) lines.erase(lines.begin(), lines.begin() + kMaxLines / 2);
    lines.emplace_back(line);
}

void Log::SetEcho(bool echo) {
    g_echo = echo;
}
const std::vector<std::string>& Log::Captured() {
    return Lines();
}
void Log::ClearCapture() {
    Lines().clear();
}
bool Log::Contains(std::string_view fragment) {
    for (const auto& l : Lines())
        if (l.find(fragment) != std::string::npos) return true;
    return false;
}

}  // namespace engine
