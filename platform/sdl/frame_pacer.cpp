/*
 * Plans frame starts one period apart: each wait runs to a stored deadline that moves on by the
 * period, so oversleeping shortens the next wait.
 */
#include "platform/sdl/frame_pacer.h"

#include <algorithm>

namespace sv {

FramePacer::FramePacer(double framesPerSecond)
    : period_(std::chrono::duration_cast<Clock::duration>(
          std::chrono::duration<double>(1.0 / std::clamp(framesPerSecond, 1.0, 1000.0)))) {}

FramePacer::Clock::duration FramePacer::WaitAfterFrame(Clock::time_point now) {
  next_ = next_ ? *next_ + period_ : now + period_;
  if (*next_ <= now) {
    next_ = now;
    return Clock::duration::zero();
  }
  return *next_ - now;
}

}  // namespace sv
