/*
 * Spawning runs as a chain of scheduled calls: StartSpawner books the first SpawnEnemy, and
 * SpawnEnemy books its successor through ScheduleNextSpawn for as long as canSpawn holds. Beside
 * that chain, IncreaseSpawnRate lowers maxSpawnRateInSeconds step by step, and the next wait drawn
 * uses the lowered bound.
 */
#include "game/run/enemy_spawner.h"

#include "engine/core/log.h"
#include "engine/frame/engine.h"

namespace sv {

void EnemySpawner::Start() {
  if (maxSpawnRateInSeconds > 0) maxSpawnRateInSeconds -= SpawnRateIncreaseMultiplier;
}

void EnemySpawner::StartSpawner() {
  canSpawn = true;
  if (GameObject* spawner = Spawner.Get()) spawner->SetActive(true);
  // The first wait is the whole bound, 2.9 s with the defaults, because it is read before the
  // first rate step lowers it.
  Invoke("SpawnEnemy", maxSpawnRateInSeconds, [this] { SpawnEnemy(); });
  InvokeRepeating("IncreaseSpawnRate", 0, kRateStepSeconds, [this] { IncreaseSpawnRate(); });
}

void EnemySpawner::SpawnEnemy() {
  const Camera& camera = scene().Part<Camera>();
  float yLow = camera.ViewportToWorldPoint({0, 0.2f}).y;
  Vec2 topRight = camera.ViewportToWorldPoint({1, 0.8f});
  Random& random = engine().random;
  if (Enemies.empty()) {
    Log::Error("EnemySpawner: no enemy templates to spawn from");
  } else {
    const Template& pick =
        Enemies[static_cast<size_t>(random.Range(0, static_cast<int>(Enemies.size())))];
    GameObject* enemy = scene().Spawn(pick, {}, 0);
    enemy->transform.SetPosition({topRight.x + 2, random.Range(yLow, topRight.y)});
  }
  ScheduleNextSpawn();
}

void EnemySpawner::ScheduleNextSpawn() {
  if (!canSpawn) return;
  // At a bound of 0.5 or less there is no range left to draw from, so the wait is a fixed 1 s; a
  // bound of 0.9 gives 0.5 to 0.9 s.
  float wait = maxSpawnRateInSeconds > kMinWait
                   ? engine().random.Range(kMinWait, maxSpawnRateInSeconds)
                   : 1.0f;
  Invoke("SpawnEnemy", wait, [this] { SpawnEnemy(); });
}

void EnemySpawner::IncreaseSpawnRate() {
  if (maxSpawnRateInSeconds > 1) maxSpawnRateInSeconds -= 1;
  // Only a bound of exactly 1 ends the steps; 0.9 (from the defaults) lets them run on idle.
  if (maxSpawnRateInSeconds == 1) CancelInvoke("IncreaseSpawnRate");
}

}  // namespace sv
