#pragma once
#include <cstdint>
#include <deque>
#include <optional>
#include <string>
#include <utility>

#include "engine/core/handle.h"
#include "engine/core/vec2.h"
#include "platform/headless/flight_view.h"

namespace sv {

class Button;
class DoubleCoinsSystem;
class Engine;
class GameObject;
class RankingUpUI;
class RankupSystem;

// Plays the "game" scene on its own, for headless runs and benchmarks: taps to start, then holds
// the pointer down (so the gun keeps firing) and drags the ship where the flight planner sends
// it, a fresh look every few frames: lined up with what it can shoot, out of the way of what
// can hit it along the whole way there, into the path of pickups and orbs when that is safe.
// It draws no random numbers: the same run state gives the same moves, so a seeded run is the
// same run every time.
class AutoplayBot {
 public:
  // Hand this to FixedStepDriver::SetBeforeFrame.
  void BeforeFrame(Engine& engine, uint64_t frame);

  // Where the bot wants the ship's centre, given the run as it stands: the ship flies within
  // screenBounds - shipHalfSize and can be hit within shipHitHalfSize of its centre.
  // A casual player's limits: what comes up is seen a reaction time late, and now and then the
  // eyes leave the ship for a moment (a lapse) while the finger holds its course.
  // Tuned so that the runs spread as a casual player's do: most end within a few minutes.
  static constexpr double kReactionSeconds = 0.4;
  static constexpr double kLapseSeconds[2] = {0.6, 1.4};   // shortest and longest lapse
  static constexpr double kBetweenLapses[2] = {1.5, 4.0};  // shortest and longest gap

  static Vec2 ChooseTarget(Engine& engine, Vec2 ship, Vec2 shipHalfSize, Vec2 screenBounds,
                           Vec2 shipHitHalfSize);

  // After a death: takes the revive offer as a player would (a free video always, gems only
  // for a good run) and watches a rewarded clip to its end. True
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
  // Whether the bot pays gems for the revive: the run has come `distance` km against a best of
  // `best`, with `gems` in the wallet.
  static constexpr float kGoodRunKm = 40;
  static constexpr float kGoodRunShareOfBest = 0.8f;
  static bool WantsPaidRevive(float distance, float best, int gems);
  // Counts a finished run (the program retries; the next run may decide otherwise).
  void NoteRunEnded() { ++runsEnded_; }

 private:
  void Press(Engine& engine, Vec2 shipWorld);
  // A finger's tap on a button shown and enabled: down now, up on the next frame (pressed
  // directly where the engine has no touch handling). False when there is no such button.
  bool TapButton(Engine& engine, Button* button);
  // The shown, enabled button named `name` on the screen that `part` belongs to, if any.
  static Button* ShownButtonOnScreenOf(GameObject& part, const std::string& name);
  // After a run: Continue through the rank screen and its presentations, and decline the
  // double-coins offer, a tap every half second. True while one of those screens is up.
  bool LeavePostRunScreens(Engine& engine, GameObject& scripts, uint64_t frame);

  bool holding_ = false;
  uint64_t frame_ = 0;    // the frame being played
  bool tapping_ = false;  // a tap's finger is down, to be lifted on the next frame
  Vec2 tapAt_;
  Ref<GameObject> ship_;
  Ref<GameObject> screensOf_;  // the scripts object of the scene the screens below belong to
  Ref<RankupSystem> rank_;
  Ref<RankingUpUI> rankUp_;
  Ref<DoubleCoinsSystem> offer_;
  Vec2 pressWorld_;           // where the pointer went down
  Vec2 shipAtPress_;          // where the ship was then
  std::optional<Vec2> plan_;  // where the ship is flying, from the last look
  uint64_t planFrame_ = 0;    // the frame of that look
  // The recent looks at the run, oldest first, with the game time of each: the plan acts on
  // one a reaction time old, as a player's hand follows the eye.
  std::deque<std::pair<double, FlightView>> looks_;
  // The lapses of attention, a fixed sequence for the run's seed (never the game's draws).
  uint64_t lapses_ = 0;                      // lapses begun since the bot started
  double lapseFrom_ = -1, lapseUntil_ = -1;  // game times of the next (or current) lapse
  // Whether the eyes are off the ship at game time `now`; moves the schedule on.
  bool InLapse(double now, uint64_t seed);
  std::optional<uint64_t> offerSeenAt_;     // the frame the revive offer came up
  std::optional<uint64_t> dialogueSeenAt_;  // the frame the tutorial dialogue came up
  Ref<GameObject> dialogueSeen_;
  uint64_t runsEnded_ = 0;
};

}  // namespace sv
