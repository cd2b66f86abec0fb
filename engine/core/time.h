#pragma once
#include <cstdint>

namespace sv {

// The clocks of one frame. Game time is real time times the time scale; waits on game
// time stand still while the scale is 0, waits on real time do not.
struct Time {
  static constexpr float kMaxFrameTime = 0.1f;

  float deltaTime = 0;          // game seconds of this frame
  float unscaledDeltaTime = 0;  // real seconds of this frame, clamped
  float timeScale = 1;
  float fixedDeltaTime = 0.02f;
  double time = 0;          // game seconds since start
  double unscaledTime = 0;  // real seconds since start
  uint64_t frameCount = 0;
  float fixedAccumulator = 0;
};

}  // namespace sv
