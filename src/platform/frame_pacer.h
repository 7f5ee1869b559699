// Paces a window's frames to a steady rate and gives each frame the time it stands for.
//
// Frames begin on a grid of deadlines one frame apart. A frame that begins on time stands for
// exactly one frame of the grid, however late the sleep woke it within the tolerance, so moving
// things step evenly and the clock keeps the rate without drift. A frame that begins late (the
// last one ran long, or the sleep overslept past the tolerance) stands for the time really gone
// by, and the grid restarts from it: the frames after a late one are whole frames again rather
// than short ones that catch up with the old grid.
#pragma once

#include <chrono>

namespace engine {

class FramePacer {
  public:
    using Clock = std::chrono::steady_clock;

    explicit FramePacer(Clock::time_point start) : deadline_(start), stamp_(start) {}

    // When the next frame of the given length should begin: its deadline, or `now` when that
    // has already passed.
    Clock::time_point Next(Clock::time_point now, Clock::duration frame);

    // The frame begins at `woke`: the seconds it stands for.
    double Begin(Clock::time_point woke);

  private:
    Clock::time_point deadline_, stamp_;
    Clock::duration tolerance_{};
};

}  // namespace engine
