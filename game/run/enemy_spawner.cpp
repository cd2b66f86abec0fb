#include "game/run/enemy_spawner.h"

namespace sv {

void EnemySpawner::StartSpawner() {
  canSpawn = true;
  if (GameObject* spawner = Spawner.Get()) spawner->SetActive(true);
}

}  // namespace sv
