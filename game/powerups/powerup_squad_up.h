#pragma once
#include <span>
#include <vector>

#include "engine/core/scene.h"
#include "engine/core/routine.h"
#include "game/powerups/item_pickup.h"

namespace sv {

// Calls in two to four escort ships, each after its own random delay, to stations behind the
// ship. The powerup (its indicator has no countdown) lasts until every ship that has arrived
// is gone; ships still waiting to arrive then never come.
class Powerup_SquadUp : public ItemPickup {
 public:
  static constexpr int powerupID = 7;
  Template squadShipPrefab;  // carries a SquadShip and its fly-in animation
  float maxSpawnDelay = 1;   // seconds
  int powerupLevel = 0;      // the card's level when the pickup was made
  int shipLives = 0;
  int numOfShips = 0;
  std::vector<Ref<GameObject>> ships;  // spawned so far

  // The stations of a squad of `count` ships, in arrival order; empty for other counts.
  static std::span<const Vec2> Stations(int count);

  void Awake() override;
  void UseItem(GameObject& _player) override;
  void OnUpdate() override;
  void OnDestroy() override;

 private:
  Routine Arrive(Vec2 station);
  bool indicatorShown_ = false;
};

}  // namespace sv
