#pragma once
#include <cstdint>
#include <functional>
#include <string_view>

#include "game/run/run_state_watch.h"
#include "platform/headless/autoplay_bot.h"
#include "platform/headless/shop_bot.h"

namespace sv {

class Engine;

// --autoplay with --runs K: the bot plays run after run. A run ends on its game-over screen, or
// when its frames are spent; it is reported, then retried from the game-over screen (or the
// scene is loaded afresh) until K runs are reported. When the wallet covers something worth
// buying, the bot goes to the shop from the game-over screen first, buys, and comes back to
// the menu. The shop gate of a first-time shopper is followed into the shop the same way.
// Driven one frame at a time, so the same
// session runs headless and in a window, where a person can watch the bot fly.
class AutoplaySession {
 public:
  struct Options {
    int runs = 1;
    // A run that has not ended after ten minutes is reported as it stands.
    uint64_t framesPerRun = 36000;
    // Frames the game-over screen stays up before the retry (a window lets it be seen).
    uint64_t gameOverFrames = 0;
    // Frames a retry may take to fade out and load the scene again.
    uint64_t loadWaitFrames = 600;
    // Frames a visit to the shop may take before the bot gives up on it.
    uint64_t shopFrames = 60 * 60;
  };

  // `report` prints the run's figures as they stand; it is called once per run.
  AutoplaySession(Engine& engine, Options options, std::function<void()> report);

  // The session acts through the pointer, as a player does, with one exception: when a retry
  // or a shop visit leads nowhere it loads the game scene afresh at the normal pace, which no
  // input can do. A replay records that as this event and plays it back with ApplyEvent.
  static constexpr std::string_view kLoadGameEvent = "load-game";
  // Does what the named event stands for; false for a name no session makes.
  static bool ApplyEvent(Engine& engine, std::string_view name);
  // Hears each such event as it happens (a replay being recorded).
  void SetEventListener(std::function<void(std::string_view)> listener) {
    eventListener_ = std::move(listener);
  }

  // Before each frame: the bot's moves, while runs remain.
  void BeforeFrame(uint64_t frame);
  // After each frame: ends, reports and retries runs.
  void AfterFrame();
  // The session was stopped from outside (--frames spent, the window closed): the run in play
  // is reported as it stands, unless it already was.
  void Stop();

  bool Done() const { return stopped_ || reported_ >= options_.runs; }
  int RunsReported() const { return reported_; }

 private:
  enum class Phase { Playing, GameOver, FollowGate, ToShop, Shopping, Loading };
  void EndRun();
  void Retry();
  // Whether the game-over screen leads a first-time shopper to the shop.
  bool ShopGateOpen() const;
  // Whether the wallet covers something the bot would buy.
  static bool ShopWorthVisiting();
  void LoadGameAfresh();

  Engine& engine_;
  Options options_;
  std::function<void()> report_;
  AutoplayBot bot_;
  ShopBot shopBot_;
  RunStateWatch state_;
  Phase phase_ = Phase::Playing;
  uint64_t phaseFrames_ = 0;  // frames spent in the current phase
  int loadsBefore_ = 0;       // the scene loads counted when the retry was asked for
  int reported_ = 0;
  bool stopped_ = false;
  std::function<void(std::string_view)> eventListener_;
};

}  // namespace sv
