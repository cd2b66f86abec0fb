#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace sv {

// Brings enemies in beyond the right edge, within the middle 60 % of the screen height, at a
// rate that rises every 30 s while canSpawn holds. Spawns and rate steps are scheduled calls
// on game time ("SpawnEnemy", "IncreaseSpawnRate").
class EnemySpawner : public Component {
 public:
  static constexpr float kRateStepSeconds = 30;
  static constexpr float kMinWait = 0.5f;

  std::vector<Template> Enemies;             // equally likely
  float maxSpawnRateInSeconds = 3;           // upper bound of the wait between two spawns
  float SpawnRateIncreaseMultiplier = 0.1f;  // taken once off the bound before the first frame
  Ref<GameObject> Spawner;                   // shown when spawning starts
  bool canSpawn = false;  // further spawns may be scheduled; the run's end clears it directly

  void Start() override;

  void StartSpawner();
  void StopSpawner() { canSpawn = false; }
  void SpawnEnemy();
  void IncreaseSpawnRate();

 private:
  void ScheduleNextSpawn();
};

}  // namespace sv
