#include "apps/starvane/autoplay_session.h"

#include "engine/frame/engine.h"
#include "game/names/scene_names.h"
#include "game/names/tags.h"
#include "game/powerups/powerup_list.h"
#include "game/run/game_over_logic.h"
#include "game/shop/ship_list.h"
#include "game/tutorials/tutorial_game.h"
#include "game/tutorials/tutorial_shop.h"
#include "platform/headless/screen_tap.h"

namespace sv {

AutoplaySession::AutoplaySession(Engine& engine, Options options, std::function<void()> report)
    : engine_(engine), options_(options), report_(std::move(report)), state_(engine) {}

void AutoplaySession::BeforeFrame(uint64_t frame) {
  if (Done()) return;
  if (phase_ == Phase::Shopping) {
    shopBot_.BeforeFrame(engine_);
  } else if (phase_ != Phase::ToShop) {
    bot_.BeforeFrame(engine_, frame);
  }
}

void AutoplaySession::AfterFrame() {
  if (Done()) return;
  ++phaseFrames_;
  switch (phase_) {
    case Phase::Playing:
      if (state_.GameOverShown() || phaseFrames_ >= options_.framesPerRun) EndRun();
      break;
    case Phase::GameOver:
      if (phaseFrames_ >= options_.gameOverFrames) Retry();
      break;
    case Phase::FollowGate:
    case Phase::ToShop:
      if (engine_.scenes().LoadCount() > loadsBefore_ &&
          engine_.scenes().ActiveScene() == scenes::kCustomiseShip) {
        shopBot_.Begin();
        phase_ = Phase::Shopping;
        phaseFrames_ = 0;
      } else if (phaseFrames_ >=
                 (phase_ == Phase::FollowGate ? options_.shopFrames : options_.loadWaitFrames)) {
        LoadGameAfresh();
      }
      break;
    case Phase::Shopping:
      if (shopBot_.Left()) {
        loadsBefore_ = engine_.scenes().LoadCount();
        phase_ = Phase::Loading;
        phaseFrames_ = 0;
      } else if (phaseFrames_ >= options_.shopFrames) {
        // The shopping went nowhere: back to the game.
        LoadGameAfresh();
      }
      break;
    case Phase::Loading:
      if (engine_.scenes().LoadCount() > loadsBefore_) {
        phase_ = Phase::Playing;
        phaseFrames_ = 0;
      } else if (phaseFrames_ >= options_.loadWaitFrames) {
        // The retry did not lead anywhere: load the scene afresh.
        LoadGameAfresh();
      }
      break;
  }
}

void AutoplaySession::Stop() {
  if (!Done() && phase_ == Phase::Playing) {
    report_();
    ++reported_;
  }
  stopped_ = true;
}

void AutoplaySession::EndRun() {
  report_();
  ++reported_;
  if (Done()) return;
  bot_.NoteRunEnded();
  phase_ = Phase::GameOver;
  phaseFrames_ = 0;
  if (options_.gameOverFrames == 0) Retry();
}

bool AutoplaySession::ShopWorthVisiting() {
  ShipList* ships = ShipList::Instance();
  PowerupList* cards = PowerupList::Instance();
  if (!ships || !cards) return false;
  if (Tutorial_Shop::IsDue()) return true;  // the shop tutorial waits there
  return ShopChoice::Next(ships->GetShips(), cards->cards).Any();
}

bool AutoplaySession::ShopGateOpen() const {
  GameObject* scripts = engine_.scene().FindWithTag(tags::kScripts);
  auto* tutorial = scripts ? scripts->GetComponent<Tutorial_Game>() : nullptr;
  return tutorial && tutorial->ShopGateOpen();
}

bool AutoplaySession::ApplyEvent(Engine& engine, std::string_view name) {
  if (name != kLoadGameEvent) return false;
  // A run stopped on the revive offer or a tutorial dialogue left the game paused; the scene
  // loaded afresh starts at the normal pace.
  engine.time.timeScale = 1;
  engine.scenes().LoadScene(scenes::kGame);
  return true;
}

void AutoplaySession::LoadGameAfresh() {
  loadsBefore_ = engine_.scenes().LoadCount();
  ApplyEvent(engine_, kLoadGameEvent);
  if (eventListener_) eventListener_(kLoadGameEvent);
  phase_ = Phase::Loading;
  phaseFrames_ = 0;
}

void AutoplaySession::Retry() {
  GameOverLogic* gameOver = state_.GameOver();
  if (!gameOver || !state_.GameOverShown()) {
    LoadGameAfresh();
    return;
  }
  loadsBefore_ = engine_.scenes().LoadCount();
  if (engine_.input.PointerHeld()) {
    // Let go of the ship first: the screen's taps are the bot's next touches.
    engine_.input.ReleasePointer(engine_.input.PointerPosition());
    return;
  }
  if (ShopGateOpen()) {
    // The game-over buttons are off behind the gate: the bot reads it and taps into the shop.
    phase_ = Phase::FollowGate;
    phaseFrames_ = 0;
    return;
  }
  bool shop = ShopWorthVisiting();
  GameObject* button = engine_.scene().Find(shop ? "ShopButton" : "RetryButton");
  if (TapShownBelow(engine_, button, button ? button->name : "")) {
    phase_ = shop ? Phase::ToShop : Phase::Loading;
    phaseFrames_ = 0;
    return;
  }
  // The screen's buttons are still coming in: again after the next frame, for as long as a
  // load may take.
  if (phaseFrames_ >= options_.gameOverFrames + options_.loadWaitFrames) LoadGameAfresh();
}

}  // namespace sv
