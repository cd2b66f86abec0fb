/*
 * Plays the first run's lessons as one coroutine that awaits smaller ones for each dialogue and
 * each target. The asteroid and enemy ship steps repeat until Attempt() raises their flag, so a
 * miss or a hit replays that step with its dialogues and nothing before it. The hidden displays
 * come back as the talk reaches them, and the pass is stored only after the last wait.
 */
#include "engine/store/prefs.h"
#include "game/flow/screen_switch.h"
#include "game/names/profile_keys.h"
#include "game/run/enemy_control.h"
#include "game/run/player_controller.h"
#include "game/tutorials/tutorial_game.h"

namespace sv {

Routine Tutorial_Game::GameplayTutorial() {
  if (PlayerController* controller = Controller()) controller->EnablePlayer();
  WaitSeconds beforeMovement{startDelay_Movement};
  co_await beforeMovement;

  // One continuous drag: the drag time goes back to 0 when the finger lifts.
  SetShown(moveTutorial, true);
  WaitUntil dragged{[this] {
    PlayerController* controller = Controller();
    return controller && controller->dragTime >= minimumDragTime;
  }};
  co_await dragged;
  SetShown(moveTutorial, false);

  while (!astroidDestroyed) co_await AsteroidStep();

  WaitSeconds beforeExp{startDelay_EXP};
  co_await beforeExp;
  co_await Say(expDialogue1);
  SetShown(expBar, true);
  SetShown(expLevelText, true);
  co_await Say(expDialogue2);

  while (!enemyShipDestroyed) co_await EnemyShipStep();

  WaitSeconds beforeCurrency{startDelay_Currency};
  co_await beforeCurrency;
  co_await Say(currencyDialogue1);
  SetShown(coinsText, true);
  co_await Say(currencyDialogue2);
  SetShown(gemsText, true);
  co_await Say(currencyDialogue3);

  WaitSeconds beforeEnd{startDelay_End};
  co_await beforeEnd;
  co_await Say(endDialogue1);
  co_await Say(endDialogue2);
  SetShown(scoreText, true);
  SetShown(highscoreText, true);
  co_await Say(endDialogue3);

  WaitSeconds beforePass{endDelay};
  co_await beforePass;
  // Stored before isTutorialActive drops, so code that reacts to the flag already finds the pass.
  Prefs::SetInt(profile_keys::kTutorialPassedGameplay, 1);
  isTutorialActive = false;  // the run check starts the first regular run
  // With the handle cleared, Update() has no sequence to stop when a later run ends.
  routine = {};
}

Routine Tutorial_Game::AsteroidStep() {
  WaitSeconds before{startDelay_Astroid};
  co_await before;
  co_await Say(astroidDialogue1);
  co_await Say(astroidDialogue2);
  SpawnTracked(astroidPrefab, astroidSpawnPosition);
  // The asteroid picks its own speed as it starts; the tutorial's replaces it.
  WaitSeconds started{0.1f};
  co_await started;
  // Read after the wait, because the rock may be gone by then.
  if (GameObject* rock = tracked.Get()) {
    if (auto* enemy = rock->GetComponent<EnemyControl>()) enemy->SetMoveSpeed(astroidSpeed);
  }
  // Sets astroidDestroyed on success; otherwise the caller's loop starts this step over, dialogues
  // included.
  co_await Attempt(&astroidDestroyed);
}

Routine Tutorial_Game::EnemyShipStep() {
  WaitSeconds before{startDelay_Enemy};
  co_await before;
  co_await Say(enemyShipDialogue1);
  co_await Say(enemyShipDialogue2);
  SpawnTracked(enemyShipPrefab, enemySpawnPosition);
  co_await Attempt(&enemyShipDestroyed);
}

}  // namespace sv
