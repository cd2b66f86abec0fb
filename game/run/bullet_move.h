#pragma once
#include "engine/core/component.h"

namespace sv {

class HomingTargets;
class PlayerController;

// The flight of one player bullet: straight along its own +x, or homing on the nearest enemy.
// Its damage follows the player's damage multipliers while it flies, and it vanishes one whole
// bullet size beyond an edge of the screen.
class BulletMove : public Component {
 public:
  float maxSpeed = 5;     // world units per second
  float Damage = 10;      // what the bullet deals now
  bool isHoming = false;  // set once by the gun when the bullet is fired

  void Start() override;
  void Update() override;

  // One homing step: toward the nearest enemy, or straight on (turned to +x) when none is left.
  void HomeOnTarget();

  float OriginalDamage() const { return originalDamage; }
  // Replaces what the bullet deals before the player's multipliers (an enemy bullet turned).
  void SetBaseDamage(float damage) { Damage = originalDamage = damage; }

 private:
  void FlyStraight();
  bool OutOfBounds() const;

  float originalDamage = 0;
  Ref<PlayerController> playerController;
  Ref<HomingTargets> homingTargets;  // the run's index of enemies, when there is one
  Vec2 screenBounds;
  Vec2 spriteSize;  // the full width and height of the bullet's sprite bounds
};

}  // namespace sv
