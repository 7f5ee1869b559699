/*
 * Keeps a process-wide list of reset functions by owner and runs them in the order the owners
 * first registered.
 */
#include "platform/statics.h"

#include <utility>

namespace engine {
namespace {
// Built on first use, so it exists whichever code registers first.
std::vector<std::pair<std::string, std::function<void()>>>& Table() {
    static std::vector<std::pair<std::string, std::function<void()>>> table;
    return table;
}
}  // namespace

void StaticResets::Register(const std::string& owner, std::function<void()> reset) {
    for (auto& [name, fn] : Table())
        if (name == owner) {
            // Replacing in place keeps the owner's position in the order.
            fn = std::move(reset);
            return;
        }
    Table().emplace_back(owner, std::move(reset));
}

// A reset must not register a new owner: growing the vector would invalidate this loop.
void StaticResets::ResetAll() {
    for (auto& [name, fn] : Table())
        fn();
}

std::vector<std::string> StaticResets::Owners() {
    std::vector<std::string> out;
    for (auto& [name, fn] : Table())
        out.push_back(name);
    return out;
}

}  // namespace engine
