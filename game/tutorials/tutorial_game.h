#pragma once
#include "engine/core/component.h"

namespace sv {

// The scripted first-time sequences of the "game" scene. While isTutorialActive holds the
// run check starts no run.
class Tutorial_Game : public Component {
 public:
  bool isTutorialActive = false;

  virtual void StartGameplayTutorial();
  virtual void StartPowerupTutorial();
  // The shop gate on the game-over screen, after a run that reached rank 1 or more.
  virtual void StartShopTutorial();
};

}  // namespace sv
