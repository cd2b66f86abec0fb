#include "platform/sdl/frame_pacer.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using std::chrono::milliseconds;
using Clock = FramePacer::Clock;

// Frames shown at these times (ms after the first), at 50 frames a second (20 ms apart): the
// waits that follow each.
TEST(FramePacer, WaitsOutTheRestOfEachPeriodAndStartsAfreshAfterALateFrame) {
  struct Step {
    int shownAtMs;
    int waitMs;
  };
  const Step steps[] = {
      {0, 20},    // the first frame: a whole period to the next
      {25, 15},   // started at 20, took 5
      {52, 8},    // took 12
      {60, 20},   // exactly on time: the next period follows
      {120, 0},   // 40 ms late: no wait, and no rush after it
      {125, 15},  // counted from the late frame
  };
  FramePacer pacer(50);
  const Clock::time_point start{};
  for (const Step& s : steps) {
    EXPECT_EQ(pacer.WaitAfterFrame(start + milliseconds(s.shownAtMs)), milliseconds(s.waitMs))
        << "frame shown at " << s.shownAtMs << " ms";
  }
}

TEST(FramePacer, KeepsHostileRatesWithinReason) {
  EXPECT_EQ(FramePacer(0).Period(), std::chrono::seconds(1));
  EXPECT_EQ(FramePacer(-5).Period(), std::chrono::seconds(1));
  EXPECT_EQ(FramePacer(1e9).Period(), milliseconds(1));
}

}  // namespace
}  // namespace sv
