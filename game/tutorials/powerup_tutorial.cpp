#include "engine/store/prefs.h"
#include "game/flow/screen_switch.h"
#include "game/names/profile_keys.h"
#include "game/tutorials/tutorial_game.h"

namespace sv {

Routine Tutorial_Game::PowerupTutorial() {
  while (!powerupCollected) {
    WaitSeconds before{startDelay_Powerup};
    co_await before;
    SpawnTracked(nukePowerupPrefab, enemySpawnPosition + Vec2{0, 0.5f});
    WaitSeconds seen{0.5f};
    co_await seen;
    co_await Say(powerupDialogue1);
    co_await Say(powerupDialogue2);
    WaitSeconds ready{0.5f};
    co_await ready;
    // Something for the blast to wipe out; these two are not tracked.
    if (enemyShipPrefab) scene().Spawn(enemyShipPrefab, enemySpawnPosition, 0);
    WaitSeconds apart{0.1f};
    co_await apart;
    if (astroidPrefab) scene().Spawn(astroidPrefab, astroidSpawnPosition, 0);
    co_await Attempt(&powerupCollected);
  }
  WaitSeconds afterBlast{1.5f};
  co_await afterBlast;
  co_await Say(powerupDialogue3);
  co_await Say(powerupDialogue4);
  SetShown(coinsText, true);
  SetShown(gemsText, true);
  SetShown(scoreText, true);
  SetShown(highscoreText, true);
  Prefs::SetInt(profile_keys::kTutorialPassedPowerups, 1);
  isTutorialActive = false;  // the run check starts the run, which shows the EXP bar itself
  routine = {};
}

}  // namespace sv
