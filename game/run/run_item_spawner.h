#pragma once
#include "engine/core/component.h"

namespace sv {

// The item spawner as the game manager sees it: started when a run begins, stopped when it
// ends. The spawner itself stands above the run, since its pickups act on the run's player.
class RunItemSpawner : public Component {
 public:
  virtual void StartSpawner() = 0;
  virtual void StopSpawner() = 0;
};

}  // namespace sv
