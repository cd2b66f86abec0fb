#pragma once
#include "engine/core/scene.h"
#include "game/powerups/item_pickup.h"

namespace sv {

class Shield;

// Puts a bubble around the ship with the level's "Extra Life" hits; the powerup (and its
// indicator, which has no countdown) lasts until the bubble breaks.
class Powerup_Shield : public ItemPickup {
 public:
  static constexpr int powerUpID = 6;
  Template shieldPrefab;  // carries a Shield
  int powerupLevel = 0;   // the card's level when the pickup was made
  Ref<Shield> shield;

  void Awake() override;
  void UseItem(GameObject& _player) override;
  void OnUpdate() override;
  // A pickup that goes while its bubble is up (the scene ends) takes the indicator along.
  void OnDestroy() override;

 private:
  bool indicatorShown_ = false;
};

}  // namespace sv
