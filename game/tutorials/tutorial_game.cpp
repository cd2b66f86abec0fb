#include "game/tutorials/tutorial_game.h"

#include "engine/core/log.h"
#include "engine/store/prefs.h"
#include "game/names/profile_keys.h"

namespace sv {

// The scripted dialogues of the first-time tutorials are not in this build yet. Rather than
// leave the first run waiting forever, a due tutorial is skipped with a warning and marked
// passed, so the run check starts the run on the next frame.
void Tutorial_Game::StartGameplayTutorial() {
  Log::Warning(
      "tutorial: the gameplay tutorial is not in this build; starting the first run directly");
  Prefs::SetInt(profile_keys::kTutorialPassedGameplay, 1);
}

void Tutorial_Game::StartPowerupTutorial() {
  Log::Warning("tutorial: the powerup tutorial is not in this build; starting the run directly");
  Prefs::SetInt(profile_keys::kTutorialPassedPowerups, 1);
}

void Tutorial_Game::StartShopTutorial() {
  // Nothing is marked passed: the shop tutorial is passed in the shop scene.
  Log::Warning("tutorial: the shop gate is not in this build; the shop button leads to the shop");
}

}  // namespace sv
