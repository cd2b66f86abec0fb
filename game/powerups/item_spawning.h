#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/routine.h"
#include "engine/core/scene.h"
#include "engine/core/vec2.h"
#include "game/run/run_item_spawner.h"

namespace sv {

class PowerupManager;

// Sends bought powerup cards, and now and then a very rare currency box, across the screen
// during a run, one tick every few seconds of game time.
class ItemSpawning : public RunItemSpawner {
 public:
  Template Cash;          // one gem
  Template SmallGoldBox;  // 100 coins
  Template LargeGoldBox;  // 500 coins
  // The pickup of each card, by card id; filled by the scene from the card catalogue.
  std::vector<Template> cardPickups;
  float minSpawnDelay = 6;
  float maxSpawnDelay = 12;
  Vec2 minSpawnPos;
  Vec2 maxSpawnPos;
  bool isSpawning = false;
  Ref<PowerupManager> powerupManager;

  void Start() override;

  void StartSpawner() override;
  void StopSpawner() override;
  // One tick: a card pickup when any card can spawn, and a currency box by its rare draw.
  void SpawnItem();

 private:
  Routine SpawnLoop();
  void SpawnInBand(const Template& pickup);
  void ReadSpawnBand();

  RoutineHandle routine_;
};

}  // namespace sv
