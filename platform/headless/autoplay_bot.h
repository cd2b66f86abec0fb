#pragma once
#include <cstdint>
#include <optional>

#include "engine/core/handle.h"
#include "engine/core/vec2.h"

namespace sv {

class DoubleCoinsSystem;
class Engine;
class GameObject;
class RankingUpUI;
class RankupSystem;

// Plays the "game" scene on its own, for headless runs and benchmarks: taps to start, then holds
// the pointer down (so the gun keeps firing) and drags the ship up and down out of the way of
// the enemies and enemy bullets ahead of it. When the lane of the nearest pickup ahead and the
// way to it are clear, it waits in that lane for the pickup to drift into the ship. It draws no
// random numbers: the same run state gives the same moves, so a seeded run is the same run
// every time.
class AutoplayBot {
 public:
  // Hand this to FixedStepDriver::SetBeforeFrame.
  void BeforeFrame(Engine& engine, uint64_t frame);

  // Where the bot wants the ship's centre, given the run as it stands: the ship flies within
  // screenBounds - shipHalfSize and can be hit within shipHitHalfSize of its centre.
  static Vec2 ChooseTarget(Engine& engine, Vec2 ship, Vec2 shipHalfSize, Vec2 screenBounds,
                           Vec2 shipHitHalfSize);

  // After a death: takes or declines the revive offer (by the seed and the run's number; a
  // revive the wallet cannot pay for is declined) and watches a rewarded clip to its end. True
  // while the offer, the clip or the countdown after a revive is up, so the flying part waits.
  bool PlayThroughDeath(Engine& engine, GameObject& scripts, uint64_t frame);
  // In a tutorial: reads each dialogue for a moment and taps on (at the shop gate, on into the
  // shop). True while a dialogue is up, so the flying part waits.
  bool PlayTutorial(Engine& engine, GameObject& scripts, uint64_t frame);
  // On the menu: claims the daily reward once, as a player would, and closes its popup, a tap
  // every half second. True while the popup is up.
  bool TakeDailyReward(Engine& engine, uint64_t frame);
  // The height the current tutorial step wants the ship at, within +-top: in line with what it
  // asks to shoot or collect; none outside such a step.
  static std::optional<float> TutorialLane(GameObject& scripts, float top);
  // Whether the bot takes the revive in the current run.
  bool WantsRevive(uint64_t seed) const;
  // Counts a finished run (the program retries; the next run may decide otherwise).
  void NoteRunEnded() { ++runsEnded_; }

 private:
  void Press(Engine& engine, Vec2 shipWorld);
  // After a run: Continue through the rank screen and its presentations, and decline the
  // double-coins offer, a tap every half second. True while one of those screens is up.
  bool LeavePostRunScreens(Engine& engine, GameObject& scripts, uint64_t frame);

  bool holding_ = false;
  Ref<GameObject> ship_;
  Ref<GameObject> screensOf_;  // the scripts object of the scene the screens below belong to
  Ref<RankupSystem> rank_;
  Ref<RankingUpUI> rankUp_;
  Ref<DoubleCoinsSystem> offer_;
  Vec2 pressWorld_;                         // where the pointer went down
  Vec2 shipAtPress_;                        // where the ship was then
  std::optional<uint64_t> offerSeenAt_;     // the frame the revive offer came up
  std::optional<uint64_t> dialogueSeenAt_;  // the frame the tutorial dialogue came up
  Ref<GameObject> dialogueSeen_;
  uint64_t runsEnded_ = 0;
};

}  // namespace sv
