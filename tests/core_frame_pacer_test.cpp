// The window's frame pacing: the time each frame stands for, on a simulated clock.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "platform/frame_pacer.h"

using namespace engine;
using namespace std::chrono_literals;

namespace {

using Clock = FramePacer::Clock;
constexpr auto kFrame = std::chrono::duration_cast<Clock::duration>(1s) / 60;
constexpr double kFrameSeconds = 1.0 / 60;

struct Frame {
    Clock::duration work;       // the frame's own run after it began
    Clock::duration oversleep;  // how late the sleep wakes after the moment asked for
};

// Runs the frames as the game loop does and returns what each one stood for.
std::vector<double> PlayFrames(const std::vector<Frame>& frames) {
    Clock::time_point now{};
    FramePacer pacer(now);
    std::vector<double> out;
    for (const Frame& f : frames) {
        const auto start = pacer.Next(now, kFrame);
        now = std::max(now, start) + f.oversleep;
        out.push_back(pacer.Begin(now));
        now += f.work;
    }
    return out;
}

}  // namespace

TEST(FramePacer, FramesStandForTheirDeadlinesUntilAFrameIsLost) {
    const Frame quick{2ms, 0ms}, drowsy{2ms, 1500us}, slow{24ms, 0ms};
    struct Case {
        const char* what;
        std::vector<Frame> frames;
        std::vector<double> seconds;  // what each frame stands for
    };
    const double f = kFrameSeconds;
    const Case cases[] = {
        {"on time", {quick, quick, quick}, {f, f, f}},
        // A frame that begins late still shows the world one frame on: no jitter, no drift.
        {"oversleeping", {drowsy, drowsy, quick, drowsy}, {f, f, f, f}},
        {"a sleep far past its moment", {quick, {2ms, 12ms}, quick}, {f, f, f}},
        // The frame after a long one begins at once and is a whole frame, not a long one
        // followed by a short one.
        {"one long frame", {quick, slow, quick, quick}, {f, f, f, f}},
        {"two long frames", {slow, slow, quick, quick, quick}, {f, f, f, f, f}},
        // More than a frame behind: the time gone by, and a new grid from there.
        {"a stall", {{500ms, 0ms}, quick, quick}, {f, 0.5, f}},
        {"a sleep past a whole frame", {quick, {2ms, 20ms}, quick}, {f, f + 0.02, f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const std::vector<double> got = PlayFrames(c.frames);
        ASSERT_EQ(got.size(), c.seconds.size());
        for (size_t i = 0; i < got.size(); ++i)
            EXPECT_NEAR(got[i], c.seconds[i], 1e-6) << "frame " << i;
    }
}

TEST(FramePacer, OnTimeFramesKeepTheRateOverAnHour) {
    // The clock of frames that wake late adds up to the real time.
    std::vector<Frame> frames(60 * 60 * 60, Frame{3ms, 1ms});
    double total = 0;
    for (double s : PlayFrames(frames))
        total += s;
    EXPECT_NEAR(total, 3600.0, 1e-3);
}
