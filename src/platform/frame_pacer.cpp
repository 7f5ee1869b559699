#include "platform/frame_pacer.h"

namespace engine {

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point now, Clock::duration frame) {
    deadline_ += frame;
    // A wake this much after the deadline still counts as on time: about what a sleep
    // oversleeps on a busy machine, far below what the eye sees as a jump.
    tolerance_ = frame / 8;
    if (now > deadline_) deadline_ = now;
    return deadline_;
}

double FramePacer::Begin(Clock::time_point woke) {
    if (woke > deadline_ + tolerance_) deadline_ = woke;
    const double seconds = std::chrono::duration<double>(deadline_ - stamp_).count();
    stamp_ = deadline_;
    return seconds;
}

}  // namespace engine
