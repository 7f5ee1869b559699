// Start values of the game's static fields. Each owning class registers one reset function,
// explicitly, at start-up; the process calls ResetAll once before the first scene, and the test
// fixture calls it between tests so no test sees another's state.
#pragma once

#include <functional>
#include <string>
#include <vector>

namespace engine {

class StaticResets {
  public:
    // Replaces an earlier reset of the same owner.
    static void Register(const std::string& owner, std::function<void()> reset);
    static void ResetAll();
    static std::vector<std::string> Owners();
};

}  // namespace engine
