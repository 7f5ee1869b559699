// Walks the hero in circles on the real game loop and reports how his drawn place moves from
// frame to frame: the frames in which it stands still and the spread of the step sizes.
//
//   walk_smoothness [--frames N] [--scene K] [--radius R] [--headless] [--raw] [--csv FILE]
//
// In a window (under Xvfb without a screen) frames are paced by the steady clock as in the game;
// --headless runs fixed 1/60 s frames with the drawn motion switched on. --raw draws bodies at
// their physics places, as the engine did before drawing them between steps. The movement stick
// is held full over and turned by game time, so the hero walks the same circle whatever the
// frame times: from his spawn heading up, clockwise, radius in world units (the default keeps
// scene 1's hero clear of walls, the signpost and the save point).
#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <numbers>
#include <string>
#include <vector>

#include "game/game_setup.h"
#include "hero/joystick.h"
#include "hero/move_script.h"
#include "platform/app.h"
#include "platform/drawn_motion.h"

namespace {

constexpr long long kStart = 10;  // the stick goes down
constexpr long long kSettle = 5;  // frames before the measure
constexpr float kHeroSpeed = 6;

struct Sample {
    engine::Vec2 drawn;
    double frameTime;  // the game time the frame stood for
    double wall;       // steady clock seconds when it was about to be drawn
};

// Turns the stick after the input is read, and notes the hero's drawn place after each frame's
// animation, just before it is drawn.
class Probe : public engine::Service {
  public:
    Probe(long long from, long long count, double turnRate, std::vector<Sample>& out)
        : from_(from), count_(count), turnRate_(turnRate), out_(out) {}
    void PollInput(engine::World& world) override {
        auto* stick = moveScript::JStick.TryGet();
        if (!stick || world.Time().frameCount - 1 < kStart) return;
        if (startTime_ < 0) startTime_ = world.Time().time;
        double a = std::numbers::pi / 2 - turnRate_ * (world.Time().time - startTime_);
        stick->input = {static_cast<float>(std::cos(a)), static_cast<float>(std::sin(a))};
    }
    void Animate(engine::World& world, double) override {
        long long frame = world.Time().frameCount - 1;  // counted from 0
        if (frame < from_ || frame >= from_ + count_ + 1) return;
        engine::GameObject* hero = world.FindWithTag("Player");
        if (!hero) return;
        const double wall =
            std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch())
                .count();
        out_.push_back({engine::DrawnPoseOf(*hero).position.XY(), world.Time().deltaTime, wall});
    }

  private:
    long long from_, count_;
    double turnRate_, startTime_ = -1;
    std::vector<Sample>& out_;  // outlives the world
};

std::string MakeTemp(const char* what) {
    std::string path =
        (std::filesystem::temp_directory_path() / "walk-").string() + what + "-XXXXXX";
    return mkdtemp(path.data()) ? path : std::string();
}

template <class T>
bool Number(const char* s, T& out) {
    std::string_view v(s);
    auto r = std::from_chars(v.data(), v.data() + v.size(), out);
    return r.ec == std::errc() && r.ptr == v.data() + v.size();
}

}  // namespace

int main(int argc, char** argv) {
    long long frames = 600;
    int scene = 1;
    float radius = 1.2f;
    bool headless = false, raw = false;
    std::string csv;
    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        bool more = i + 1 < argc;
        if (a == "--headless") {
            headless = true;
        } else if (a == "--raw") {
            raw = true;
        } else if (a == "--frames" && more && Number(argv[i + 1], frames) && frames > 1) {
            ++i;
        } else if (a == "--scene" && more && Number(argv[i + 1], scene) && scene >= 0) {
            ++i;
        } else if (a == "--radius" && more && Number(argv[i + 1], radius) && radius > 0.1f) {
            ++i;
        } else if (a == "--csv" && more) {
            csv = argv[++i];
        } else {
            std::fprintf(stderr,
                         "usage: %s [--frames N>1] [--scene K] [--radius R>0.1] [--headless] "
                         "[--raw] [--csv FILE]\n",
                         argv[0]);
            return 2;
        }
    }

    std::string data = MakeTemp("data"), config = MakeTemp("config");
    if (data.empty() || config.empty()) {
        std::fprintf(stderr, "cannot make temporary folders\n");
        return 1;
    }
    setenv("VESPER_CONFIG_DIR", config.c_str(), 1);

    engine::RunOptions options;
    options.headless = headless;
    options.scene = scene;
    options.frames = kStart + kSettle + frames + 2;
    options.dataDir = data;
    options.seed = 1;
    options.seedGiven = true;
    std::vector<Sample> samples;
    int status = engine::RunGame(options, [&](engine::World& world, const engine::RunOptions& o) {
        game::SetupGame(world, o);
        if (auto* motion = world.GetService<engine::DrawnMotion>()) motion->SetEnabled(!raw);
        world.AddService(
            std::make_unique<Probe>(kStart + kSettle, frames, kHeroSpeed / radius, samples));
    });
    std::error_code ec;
    std::filesystem::remove_all(data, ec);
    std::filesystem::remove_all(config, ec);
    if (status != 0) return status;
    if (samples.size() < 2) {
        std::fprintf(stderr, "no hero to follow in scene %d\n", scene);
        return 1;
    }

    std::vector<double> steps, times, walls;
    int still = 0;
    for (size_t i = 1; i < samples.size(); ++i) {
        double d = engine::Distance(samples[i].drawn, samples[i - 1].drawn);
        steps.push_back(d);
        times.push_back(samples[i].frameTime);
        walls.push_back(samples[i].wall - samples[i - 1].wall);
        if (d < 1e-6) ++still;
    }
    if (!csv.empty()) {
        std::ofstream out(csv);
        out << "frame,x,y,step,frame_time,wall_gap\n";
        for (size_t i = 0; i < samples.size(); ++i)
            out << i << "," << samples[i].drawn.x << "," << samples[i].drawn.y << ","
                << (i ? steps[i - 1] : 0.0) << "," << samples[i].frameTime << ","
                << (i ? walls[i - 1] : 0.0) << "\n";
    }
    auto [minStep, maxStep] = std::minmax_element(steps.begin(), steps.end());
    auto [minTime, maxTime] = std::minmax_element(times.begin(), times.end());
    double mean = 0;
    for (double d : steps)
        mean += d;
    mean /= static_cast<double>(steps.size());
    // Steps as a share of the walk's even step, and of the largest (how much sizes differ).
    std::printf("%s, %s, scene %d: %zu frame steps of the drawn hero\n",
                headless ? "headless 1/60 s frames" : "window", raw ? "physics places" : "drawn",
                scene, steps.size());
    std::printf("  frames without a change: %d\n", still);
    std::printf("  step min %.5f  mean %.5f  max %.5f units (even walk %.5f)\n", *minStep, mean,
                *maxStep, kHeroSpeed / 60.0);
    std::printf("  sizes differ by %.1f%% (1 - min / max)\n",
                *maxStep > 0 ? 100.0 * (1 - *minStep / *maxStep) : 0.0);
    std::printf("  frame time min %.3f  max %.3f ms\n", *minTime * 1e3, *maxTime * 1e3);
    // How far apart the frames really came: the pace the window showed them at.
    auto [minWall, maxWall] = std::minmax_element(walls.begin(), walls.end());
    const double span = samples.back().wall - samples.front().wall;
    std::printf("  wall time between frames min %.3f  max %.3f ms, %.2f frames a second\n",
                *minWall * 1e3, *maxWall * 1e3,
                span > 0 ? static_cast<double>(walls.size()) / span : 0.0);
    // Against the game time each frame took: how much of the spread is the pacing's.
    double lo = 1e9, hi = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        double r = steps[i] / (kHeroSpeed * times[i]);
        lo = std::min(lo, r);
        hi = std::max(hi, r);
    }
    std::printf("  step / (speed x frame time) min %.3f  max %.3f\n", lo, hi);
    int near = 0, evenFrames = 0;
    for (size_t i = 0; i < steps.size(); ++i) {
        if (std::abs(steps[i] / (kHeroSpeed / 60.0) - 1) <= 0.1) ++near;
        if (std::abs(times[i] * 60 - 1) <= 0.1) ++evenFrames;
    }
    std::printf("  steps within 10%% of the even walk: %d; frames within 10%% of 1/60 s: %d\n",
                near, evenFrames);
    return 0;
}
