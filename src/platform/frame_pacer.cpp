/*
 * Next moves the deadline one frame on and Begin returns the time since the last stamp; Next goes
 * first, as Begin needs the frame length it stores.
 */
#include "platform/frame_pacer.h"

namespace engine {

FramePacer::Clock::time_point FramePacer::Next(Clock::time_point now, Clock::duration frame) {
    deadline_ += frame;
    frame_ = frame;
    if (now > deadline_ + frame) deadline_ = now;
    return deadline_;
}

double FramePacer::Begin(Clock::time_point woke) {
    if (woke > deadline_ + frame_) deadline_ = woke;  // overslept by more than a frame
    const double seconds = std::chrono::duration<double>(deadline_ - stamp_).count();
    stamp_ = deadline_;
    return seconds;
}

}  // namespace engine
