#pragma once
#include "engine/core/scene.h"
#include "game/powerups/item_pickup.h"

namespace sv {

// Sets off a blast around the ship that moves with it and wipes out what it reaches. Instant:
// it marks no card in use and shows no indicator, so several can be caught one after another
// or at once.
class Powerup_Nuke : public ItemPickup {
 public:
  static constexpr int kCardID = 0;  // counted under this card in the run's figures
  Template nukeExplosionPrefab;      // carries a particle effect and a NukeExplosion

  void UseItem(GameObject& _player) override;
};

}  // namespace sv
