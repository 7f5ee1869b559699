/*
 * Turns the command line into run options, then drives one run from start-up to exit status.
 * RunGame works in a fixed order: data folder and random seed, world, services, level data, setup,
 * static resets, first scene, then frames. Frames end on a quit request or at the frame limit, and
 * both ways lead through FinishServices, whose result decides between status 0 and 1.
 */
#include "platform/app.h"

#include <charconv>
#include <chrono>
#include <cstdlib>
#include <string_view>
#include <thread>

#include "platform/frame_pacer.h"
#include "platform/level_data.h"
#include "platform/log.h"
#include "platform/random.h"
#include "platform/services.h"
#include "platform/statics.h"

namespace engine {
namespace {
// The number must use up the whole text: "12" parses, while "12x", "" and "+5" fail, as does a
// value too large for T. An unsigned T also rejects a minus sign, so --seed needs no range check.
template <class T>
bool ParseNumber(const std::string& s, T& out) {
    auto r = std::from_chars(s.data(), s.data() + s.size(), out);
    return r.ec == std::errc() && r.ptr == s.data() + s.size();
}
}  // namespace

std::string RunUsage(const std::string& program) {
    return "usage: " + program +
           " [options]\n"
           "  --headless         run without a window or sound device\n"
           "  --frames N         stop after N frames\n"
           "  --scene K          start at scene K (default 0, the title)\n"
           "  --input FILE       play a scripted input file\n"
           "  --seed S           seed the random generator\n"
           "  --data-dir DIR     persistent data folder (saves)\n"
           "  --screenshot FILE  write the last frame as a PNG\n"
           "  --help             show this text\n";
}

// Writes to out as it reads, so after a failure the options before the bad one stay set. A
// repeated option overwrites its earlier value.
bool ParseRunOptions(int argc, const char* const* argv, RunOptions& out, std::string& error) {
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        auto value = [&](std::string& v) {
            // The next option is no value: "--data-dir --help" must not make a folder "--help".
            if (i + 1 >= argc || std::string_view(argv[i + 1]).starts_with("--")) {
                error = a + " needs a value";
                return false;
            }
            // Moves i past the value, so the loop does not read it again as an option. "--frames
            // -5" gets this far, since one dash marks no option, and fails the range check
            // instead.
            v = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--headless") {
            out.headless = true;
        } else if (a == "--help" || a == "-h") {
            out.help = true;
        } else if (a == "--frames") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.frames) || out.frames < 0) {
                error = "--frames needs a whole number of frames, got '" + v + "'";
                return false;
            }
        } else if (a == "--scene") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.scene) || out.scene < 0) {
                error = "--scene needs a scene index, got '" + v + "'";
                return false;
            }
        } else if (a == "--seed") {
            if (!value(v)) return false;
            if (!ParseNumber(v, out.seed)) {
                error = "--seed needs a whole number, got '" + v + "'";
                return false;
            }
            // Lets RunGame tell an explicit --seed 0 from no seed.
            out.seedGiven = true;
        } else if (a == "--input") {
            if (!value(out.inputFile)) return false;
        } else if (a == "--data-dir") {
            if (!value(out.dataDir)) return false;
        } else if (a == "--screenshot") {
            if (!value(out.screenshot)) return false;
        } else {
            error = "unknown option '" + a + "'";
            return false;
        }
    }
    return true;
}

int RunGame(const RunOptions& options, const GameSetup& setup) {
    // Done before any service starts; the final 1 replaces a value already in the environment.
    if (!options.dataDir.empty()) setenv("VESPER_DATA_DIR", options.dataDir.c_str(), 1);
    Random::Seed(options.seedGiven
                     ? options.seed
                     : static_cast<std::uint64_t>(
                           std::chrono::steady_clock::now().time_since_epoch().count()));
    WorldOptions wo;
    wo.headless = options.headless;
    World world(wo);
    try {
        InstallServices(world, options);
    } catch (const std::exception& e) {
        Log::Line("Cannot start: ", e.what());
        return 2;
    }
    // Declared after world, so it is destroyed first, while the world it refers to still exists.
    LevelData levels(world);
    levels.Install();
    if (setup) setup(world, options);
    StaticResets::ResetAll();
    if (!world.LoadSceneNow(options.scene)) {
        Log::Line("Cannot start: scene ", options.scene, " did not load");
        return 1;
    }

    // Pacing (frame_pacer.h): frames on a grid of deadlines, each standing for its deadline's
    // time, so a walk steps evenly even when a frame begins late.
    using Clock = FramePacer::Clock;
    FramePacer pacer(Clock::now());
    // A negative limit runs until quit. With --frames 0 the scene loads, no frame runs and the
    // services are still finished.
    for (long long frame = 0; options.frames < 0 || frame < options.frames; ++frame) {
        if (world.QuitRequested()) break;
        if (!options.headless) {
            // Read anew for each frame, so a changed rate counts from the next one. Zero or less
            // means 60, a budget of about 16.7 ms.
            int fps = world.Time().targetFrameRate > 0 ? world.Time().targetFrameRate : 60;
            auto budget = std::chrono::duration_cast<Clock::duration>(
                std::chrono::duration<double>(1.0 / fps));
            auto start = pacer.Next(Clock::now(), budget);
            std::this_thread::sleep_until(start);
            world.SetRealFrameTime(pacer.Begin(Clock::now()));
        }
        world.Frame();
    }
    if (!FinishServices(world, options)) return 1;
    return 0;
}

}  // namespace engine
