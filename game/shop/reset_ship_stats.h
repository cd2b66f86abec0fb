#pragma once
#include "engine/core/component.h"

namespace sv {

// A development aid: clears the ship keys of ids 0 to numOfShips - 1 (the old per-ship stat
// keys, and the ownership of every ship but the first), at creation when resetOnStart is set.
class ResetShipStats : public Component {
 public:
  bool resetOnStart = false;
  int numOfShips = 0;

  void Awake() override;
  void ResetShips();
};

}  // namespace sv
