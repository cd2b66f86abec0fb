#pragma once
#include "engine/core/component.h"

namespace sv {

class LevelUpFlash;
class ProgressBarUI;
class Text;

// The run's experience: EXP orbs fill the level bar, and each full bar raises the in-run level
// that picks the gun's fire pattern. Lives on the scripts object.
class ExpLogic : public Component {
 public:
  Ref<ProgressBarUI> InGameExpBar;  // the in-run EXP bar
  Ref<Text> LevelText;              // shows "lvl 1", "lvl 2", ...
  Ref<LevelUpFlash> levelUpFlash;   // announces each new level ("LEVEL 2") across the screen
  int Level = 1;
  int levelUpRate = 5;  // EXP per level step: level n needs n x levelUpRate
  int currEXP = 0;      // EXP inside the current level
  int LevelMaxEXP = 0;  // EXP that completes the current level
  int TotalEXPEarnt = 0;

  void Start() override;
  // At most one level-up per frame; EXP beyond the threshold is not carried over.
  void Update() override;

  // One EXP, from a collected orb.
  void AddEXP();
  void UpdateMaxEXP();

 private:
  void LevelUp();
  void ShowLevel();
  void SetBarValue(float value);
};

}  // namespace sv
