#pragma once
#include <cstdint>

#include "engine/core/handle.h"
#include "engine/core/vec2.h"

namespace sv {

class Engine;
class GameObject;

// Plays the "game" scene on its own, for headless runs and benchmarks: taps to start, then holds
// the pointer down (so the gun keeps firing) and drags the ship up and down out of the way of
// the enemies and enemy bullets ahead of it. It draws no random numbers: the same run state
// gives the same moves, so a seeded run is the same run every time.
class AutoplayBot {
 public:
  // Hand this to FixedStepDriver::SetBeforeFrame.
  void BeforeFrame(Engine& engine, uint64_t frame);

  // Where the bot wants the ship's centre, given the run as it stands.
  static Vec2 ChooseTarget(Engine& engine, Vec2 ship, Vec2 shipHalfSize, Vec2 screenBounds);

 private:
  void Press(Engine& engine, Vec2 shipWorld);
  // After a run: Continue through the rank screen and its presentations, and decline the
  // double-coins offer, a tap every half second. True while one of those screens is up.
  bool LeavePostRunScreens(Engine& engine, uint64_t frame);

  bool holding_ = false;
  Ref<GameObject> ship_;
  Vec2 pressWorld_;   // where the pointer went down
  Vec2 shipAtPress_;  // where the ship was then
};

}  // namespace sv
