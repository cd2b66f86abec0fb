#pragma once
#include "engine/core/component.h"

namespace sv {

class PlayerController;

// Notices the player ship being hit by an enemy or an enemy bullet. Lives on the player ship
// object.
class CollisionLogic : public Component {
 public:
  bool PlayerDeath = false;  // set on a hit; read and cleared by the death handling
  Ref<PlayerController> playerController;

  void Start() override;
  void OnTriggerEnter(Collider& other) override;

  // A contact with `other`: ignored while the ship is invincible; an enemy or enemy bullet is
  // destroyed (an enemy without drops or explosion) and the ship is marked hit.
  void HitBy(GameObject& other);
};

}  // namespace sv
