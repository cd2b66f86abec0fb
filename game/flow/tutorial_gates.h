#pragma once
#include "engine/core/component.h"

namespace sv {

// The first-time sequences as the run check and the post-run screens reach them: whether one
// is running, and the calls that start them. The sequences themselves drive the run's ship and
// stand above the run; this face of them stands below it. Lives on the scripts object.
class TutorialGates : public Component {
 public:
  // A gameplay or powerup tutorial is running: the run check starts no run meanwhile.
  bool isTutorialActive = false;

  virtual void StartGameplayTutorial() = 0;
  virtual void StartPowerupTutorial() = 0;
  // The shop gate on the game-over screen, after a run that left the player at rank 1 or more
  // without the shop tutorial.
  virtual void StartShopTutorial() = 0;
};

}  // namespace sv
