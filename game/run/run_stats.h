#pragma once
#include "engine/core/component.h"

namespace sv {

// Counters of the current run that the run's report and the autoplay bot read.
// Lives on the scripts object.
class RunStats : public Component {
 public:
  int kills = 0;   // enemies destroyed by the player's weapons
  int deaths = 0;  // hits that destroyed the ship
};

}  // namespace sv
