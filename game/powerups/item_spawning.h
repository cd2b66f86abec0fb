#pragma once
#include "engine/core/component.h"

namespace sv {

// Sends bought powerup cards (and rare currency boxes) across the screen during a run.
class ItemSpawning : public Component {
 public:
  bool isSpawning = false;

  void StartSpawner() { isSpawning = true; }
  void StopSpawner() { isSpawning = false; }
};

}  // namespace sv
