#pragma once
#include <map>
#include <string>

#include "engine/core/component.h"

namespace sv {

// Counters of the current run that the run's report and the autoplay bot read.
// Lives on the scripts object.
class RunStats : public Component {
 public:
  int kills = 0;                             // enemies destroyed by the player's weapons
  int deaths = 0;                            // hits that destroyed the ship
  int pickupsCollected = 0;                  // powerup cards and currency boxes
  std::map<std::string, int> powerupsBegun;  // by card name: how often its powerup began
};

}  // namespace sv
