#pragma once
#include "engine/core/component.h"

namespace sv {

// Brings enemies in from the right at a rising rate while canSpawn holds.
class EnemySpawner : public Component {
 public:
  bool canSpawn = false;  // further spawns may be scheduled; the run's end clears it directly
  Ref<GameObject> Spawner;

  void StartSpawner();
  void StopSpawner() { canSpawn = false; }
};

}  // namespace sv
