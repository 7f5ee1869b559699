// Paces a window's frames to a steady rate and gives each frame the time it stands for.
//
// Frames begin on a grid of deadlines one frame apart, and each frame stands for the time of
// its deadline, not for the moment it happened to begin: a display shows frames one refresh
// apart, so a frame that begins a little late (the sleep overslept, the last frame ran long)
// still shows the world one frame on, and a walk steps evenly. A frame that begins before its
// deadline waits for it; one that begins late starts at once, so the rate keeps up. Only a frame
// more than a whole frame behind (a load, a stall) stands for the time really gone by, and the
// grid restarts from it.
#pragma once

#include <chrono>

namespace engine {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(Clock::time_point start) : deadline_(start), stamp_(start) {}

    // When the next frame of the given length should begin: its deadline (which may have
    // passed already), or `now` when the grid is more than a frame behind.
    Clock::time_point Next(Clock::time_point now, Clock::duration frame);

    // The frame begins at `woke`: the seconds it stands for.
    double Begin(Clock::time_point woke);

  private:
    Clock::time_point deadline_, stamp_;
    Clock::duration frame_{};
};

}  // namespace engine
