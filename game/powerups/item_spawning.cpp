#include "game/powerups/item_spawning.h"

#include "engine/frame/engine.h"
#include "game/powerups/powerup_manager.h"

namespace sv {

void ItemSpawning::Start() {
  ReadSpawnBand();
}

void ItemSpawning::ReadSpawnBand() {
  // The enemies' band: the middle 60 % of the screen's height, entering past the right edge.
  const Camera& camera = scene().Part<Camera>();
  minSpawnPos = camera.ViewportToWorldPoint({0, 0.2f});
  maxSpawnPos = camera.ViewportToWorldPoint({1, 0.8f});
}

void ItemSpawning::StartSpawner() {
  if (isSpawning) return;  // one spawn loop at a time
  isSpawning = true;
  routine_ = StartRoutine(SpawnLoop());
}

void ItemSpawning::StopSpawner() {
  isSpawning = false;
  StopRoutine(routine_);
}

Routine ItemSpawning::SpawnLoop() {
  for (;;) {
    WaitSeconds wait{engine().random.Range(minSpawnDelay, maxSpawnDelay)};
    co_await wait;
    SpawnItem();
  }
}

void ItemSpawning::SpawnItem() {
  Random& random = engine().random;
  if (PowerupManager* manager = powerupManager.Get()) {
    std::vector<Card> cards = manager->GetSpawnableCards();
    if (!cards.empty()) {
      const Card& pick =
          cards[static_cast<size_t>(random.Range(0, static_cast<int>(cards.size())))];
      if (static_cast<size_t>(pick.id) < cardPickups.size() && cardPickups[pick.id]) {
        SpawnInBand(cardPickups[static_cast<size_t>(pick.id)]);
      }
    }
  }
  // At most one currency box a tick, each a draw of its own.
  if (random.Range(0, 100000) == 1) {
    SpawnInBand(Cash);
  } else if (random.Range(0, 100000) == 1) {
    SpawnInBand(SmallGoldBox);
  } else if (random.Range(0, 200000) == 1) {
    SpawnInBand(LargeGoldBox);
  }
}

void ItemSpawning::SpawnInBand(const Template& pickup) {
  if (!pickup) return;
  ReadSpawnBand();  // of the window as it is now
  float y = engine().random.Range(minSpawnPos.y, maxSpawnPos.y);
  scene().Spawn(pickup, {maxSpawnPos.x + 2, y}, 0);
}

}  // namespace sv
