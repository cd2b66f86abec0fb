/*
 * Counts collected EXP and turns a full bar into a level. AddEXP raises the counters and the bar
 * but never the level; the next Update compares currEXP with LevelMaxEXP and calls LevelUp.
 */
#include "game/run/exp_logic.h"

#include "engine/ui/text.h"
#include "game/presentation/level_up_flash.h"
#include "game/presentation/progress_bar_ui.h"
#include "game/services/audio_manager.h"

namespace sv {

void ExpLogic::Start() {
  // Has to run before the first Update: LevelMaxEXP begins at 0, and 0 >= 0 would raise the level
  // at once.
  UpdateMaxEXP();
  ShowLevel();
  SetBarValue(static_cast<float>(currEXP));
}

void ExpLogic::Update() {
  if (currEXP >= LevelMaxEXP) LevelUp();
}

void ExpLogic::UpdateMaxEXP() {
  LevelMaxEXP = Level * levelUpRate;
  if (ProgressBarUI* bar = InGameExpBar.Get()) bar->maxValue = static_cast<float>(LevelMaxEXP);
}

void ExpLogic::LevelUp() {
  currEXP = 0;
  // Raised before UpdateMaxEXP, which multiplies by it: reaching level 2 sets the threshold to 10.
  ++Level;
  SetBarValue(0);
  UpdateMaxEXP();
  ShowLevel();
  if (LevelUpFlash* flash = levelUpFlash.Get()) flash->Flash("LEVEL " + std::to_string(Level));
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX("Player_LevelUp");
}

void ExpLogic::AddEXP() {
  ++currEXP;
  ++TotalEXPEarnt;
  SetBarValue(static_cast<float>(currEXP));
}

void ExpLogic::ShowLevel() {
  if (Text* label = LevelText.Get()) label->text = "lvl " + std::to_string(Level);
}

void ExpLogic::SetBarValue(float value) {
  if (ProgressBarUI* bar = InGameExpBar.Get()) bar->value = value;
}

}  // namespace sv
