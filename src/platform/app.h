// The game executable's command line and main loop.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "platform/world.h"

namespace engine {

struct RunOptions {
    bool headless = false;   // --headless: no window, no sound device
    long long frames = -1;   // --frames N: stop after N frames (-1: until quit)
    int scene = 0;           // --scene K: first scene
    std::string inputFile;   // --input FILE: scripted input
    std::uint64_t seed = 0;  // --seed S (0: from the clock)
    bool seedGiven = false;
    std::string dataDir;     // --data-dir DIR: persistent data folder
    std::string screenshot;  // --screenshot FILE: PNG of the last frame
    bool help = false;       // --help
};

// False (and a message in error) for an unknown option or a bad value.
bool ParseRunOptions(int argc, const char* const* argv, RunOptions& out, std::string& error);
std::string RunUsage(const std::string& program);

// Everything a run needs before its first scene: engine services, then the game's setup.
using GameSetup = std::function<void(World&, const RunOptions&)>;

// Builds the world, installs services and level data, calls setup, loads the first scene and
// runs frames. Returns the process exit status.
int RunGame(const RunOptions& options, const GameSetup& setup);

}  // namespace engine
