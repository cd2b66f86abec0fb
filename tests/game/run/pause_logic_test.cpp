#include "game/run/pause_logic.h"

#include <gtest/gtest.h>

#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/names/profile_keys.h"
#include "game/run/collision_logic.h"
#include "game/run/extra_life_popup.h"
#include "game/run/player_controller.h"
#include "game/run/player_death.h"
#include "game/run/resume_countdown.h"
#include "game/run/score_system.h"
#include "game/services/audio_manager.h"
#include "tests/game/tapping_scene_fixture.h"

namespace sv::testing {
namespace {

// A run of the real "game" scene, paused and resumed through the real input and taps on the
// pause screen's buttons.
class PauseFixture : public TappingSceneFixture {
 protected:
  void TearDown() override {
    TappingSceneFixture::TearDown();
    EXPECT_FALSE(AudioManager::IsPaused()) << "the scene went and left the sound held";
  }
  void StartRun(int gems = 0) {
    Prefs::SetInt(profile_keys::kTutorialPassedGameplay, 1);
    Prefs::SetInt(profile_keys::kGems, gems);
    LoadGame();
    Step();
    Tap("TapToStartArea");
    Step(30);
    ASSERT_EQ(State(), "playing");
    pause = Script<PauseLogic>();
    ASSERT_NE(pause, nullptr);
  }
  void PressKey(Key key) {
    engine->input.PressKey(key);
    Step();
    engine->input.ReleaseKey(key);
  }
  void Hit() {
    GameObject* rock = engine->scene().Create("Rock");
    rock->SetTag(tags::kEnemy);
    Script<PlayerDeath>()->Player->GetComponent<CollisionLogic>()->HitBy(*rock);
    Step();
  }
  bool Paused() const {
    return pause->IsPaused() && pause->PauseCanvas->ActiveInHierarchy() &&
           engine->time.timeScale == 0 && AudioManager::IsPaused();
  }
  float Score() { return Script<ScoreSystem>()->Score; }
  ResumeCountdown* Countdown() { return pause->resumeCountdown.Get(); }
  std::string CountdownText() { return Countdown()->countdownText->text; }

  PauseLogic* pause = nullptr;
};

TEST_F(PauseFixture, LosingFocusPausesAtOnceAndTheGameStandsStillUntilResume) {
  StartRun();
  engine->input.SetFocused(false);
  Step();
  EXPECT_TRUE(Paused());
  float frozen = Score();
  Step(240);  // four seconds in another window
  EXPECT_EQ(Score(), frozen);
  EXPECT_TRUE(Paused());

  // Back in front: the pause screen waits for Resume.
  engine->input.SetFocused(true);
  Step(60);
  EXPECT_TRUE(Paused());
  Tap("ResumeButton");
  EXPECT_FALSE(pause->IsPaused());
  EXPECT_FALSE(AudioManager::IsPaused());  // the sound goes on with the countdown
  EXPECT_TRUE(Countdown()->Running());
  EXPECT_EQ(CountdownText(), "3");
  EXPECT_EQ(engine->time.timeScale, 0);
  Step(60);
  EXPECT_EQ(CountdownText(), "2");
  Step(60);
  EXPECT_EQ(CountdownText(), "1");
  EXPECT_EQ(Score(), frozen);
  Step(62);
  EXPECT_FALSE(Countdown()->Running());
  EXPECT_EQ(engine->time.timeScale, 1);
  Step(60);
  EXPECT_NEAR(Score(), frozen + 1, 0.1f);
  EXPECT_EQ(State(), "playing");
}

TEST_F(PauseFixture, EscapePAndTheHudButtonPauseAndTheKeysResume) {
  struct Case {
    const char* how;
    Key key;
  };
  for (const Case& c :
       {Case{"Escape", Key::Back}, Case{"P", Key::Pause}, Case{"button", Key::Back}}) {
    SCOPED_TRACE(c.how);
    StartRun();
    if (std::string(c.how) == "button") {
      Tap("PauseButton");
    } else {
      PressKey(c.key);
    }
    EXPECT_TRUE(Paused());
    EXPECT_FALSE(pause->pauseButton->ActiveInHierarchy());
    // The same key again (or Escape) resumes, through the countdown.
    PressKey(c.key);
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_TRUE(Countdown()->Running());
    // Pausing again is possible only once the countdown is over.
    PressKey(Key::Pause);
    EXPECT_FALSE(pause->IsPaused());
    Step(190);
    EXPECT_EQ(engine->time.timeScale, 1);
    EXPECT_TRUE(pause->pauseButton->ActiveInHierarchy());
    PressKey(Key::Pause);
    EXPECT_TRUE(Paused());
    Tap("ResumeButton");
    Step(190);
  }
}

TEST_F(PauseFixture, NoPauseInTheMenuDuringTheReviveOfferItsCountdownOrAfterTheRun) {
  auto TryEveryWay = [&](const char* when) {
    SCOPED_TRACE(when);
    float scale = engine->time.timeScale;
    PressKey(Key::Pause);
    PressKey(Key::Back);
    engine->input.SetFocused(false);
    Step(3);
    engine->input.SetFocused(true);
    EXPECT_FALSE(pause->IsPaused());
    EXPECT_FALSE(AudioManager::IsPaused());
    EXPECT_FALSE(pause->PauseCanvas->ActiveInHierarchy());
    EXPECT_FALSE(pause->pauseButton->ActiveInHierarchy());
    EXPECT_EQ(engine->time.timeScale, scale);
  };
  Prefs::SetInt(profile_keys::kTutorialPassedGameplay, 1);
  LoadGame();
  Step();
  pause = Script<PauseLogic>();
  TryEveryWay("menu");
  EXPECT_EQ(State(), "menu");

  Tap("TapToStartArea");
  Step(30);
  Prefs::SetInt(profile_keys::kGems, 5);
  Hit();
  ASSERT_EQ(State(), "revive");
  ExtraLifePopup* offer = Script<PlayerDeath>()->ExtraLifePopupRef.Get();
  ASSERT_TRUE(offer->IsShown());
  TryEveryWay("revive offer");
  EXPECT_TRUE(offer->IsShown());  // Escape did not decline it either

  offer->PayWithCashButton->Click();
  Step();
  ASSERT_TRUE(Countdown()->Running());
  TryEveryWay("countdown");
  Step(190);
  ASSERT_EQ(State(), "playing");

  Hit();  // the second death ends the run
  TryEveryWay("final death");
  Step(240);
  EXPECT_EQ(State(), "rank");
  TryEveryWay("rank screen");
}

TEST_F(PauseFixture, EndRunEndsItAsAFinalDeathDoesWithTheRunsEarningsCounted) {
  StartRun();
  Step(120);
  PressKey(Key::Pause);
  ASSERT_TRUE(Paused());
  float distance = Score();
  Tap("EndRunButton");
  EXPECT_FALSE(AudioManager::IsPaused());
  EXPECT_TRUE(Script<PlayerController>()->isDead);
  ASSERT_TRUE(driver->RunUntil([&] { return State() == "rank"; }, 240));
  EXPECT_FALSE(Script<PlayerDeath>()->ExtraLifePopupRef->IsShown());
  EXPECT_EQ(Score(), distance);
}

TEST_F(PauseFixture, TheKeysAloneStartARunAndMoveTheFocusOnThePauseScreen) {
  Prefs::SetInt(profile_keys::kTutorialPassedGameplay, 1);
  LoadGame();
  Step(31);                // a screen takes Enter half a second after it comes up
  PressKey(Key::Confirm);  // the menu's first control is its tap-to-start area
  Step(30);
  ASSERT_EQ(State(), "playing");
  pause = Script<PauseLogic>();
  // In flight the direction keys fly the ship, not a focus on the display.
  EXPECT_EQ(events.Focus().Focused(), nullptr);

  PressKey(Key::Pause);
  ASSERT_TRUE(Paused());
  Step();  // the screen that came up takes the focus on the next frame's input
  ASSERT_NE(events.Focus().Focused(), nullptr);
  EXPECT_EQ(events.Focus().Focused()->gameObject().name, "ResumeButton");
  // The player is at the keys since Enter started the run: the focus shows and moves at once.
  EXPECT_TRUE(events.Focus().Visible());
  PressKey(Key::Down);
  PressKey(Key::Down);  // nothing further down
  EXPECT_EQ(events.Focus().Focused()->gameObject().name, "EndRunButton");
  PressKey(Key::Up);
  Step(30);
  PressKey(Key::Confirm);
  EXPECT_FALSE(pause->IsPaused());
  EXPECT_TRUE(Countdown()->Running());
  Step(190);
  EXPECT_EQ(State(), "playing");
  EXPECT_EQ(engine->time.timeScale, 1);
}

}  // namespace
}  // namespace sv::testing
