#pragma once
#include <chrono>
#include <optional>

namespace sv {

// Keeps shown frames to the display's rate where presenting does not wait for the refresh (the
// software renderer): without it the game would draw as fast as a core allows, for frames
// nobody sees.
class FramePacer {
 public:
  using Clock = std::chrono::steady_clock;
  explicit FramePacer(double framesPerSecond);

  // Called once a frame is shown and its after-work is done, at `now`: how long to wait before
  // the next frame starts. A frame that ran late starts the count afresh, so the frames after
  // it are not rushed to make up for it.
  Clock::duration WaitAfterFrame(Clock::time_point now);
  Clock::duration Period() const { return period_; }

 private:
  Clock::duration period_;
  std::optional<Clock::time_point> next_;
};

}  // namespace sv
