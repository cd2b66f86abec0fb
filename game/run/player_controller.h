#pragma once
#include "engine/core/component.h"

namespace sv {

// Moves the player ship, dresses it as the selected ship and holds every run multiplier.
// Lives on the scripts object.
class PlayerController : public Component {
 public:
  Ref<GameObject> Player;

  bool canMove = false;
  bool canShoot = false;
  bool isDead = false;
  bool isHoming = false;
  float dragTime = 0;

  float expMultiplier = 1;
  float coinMultiplier = 1;
  float bonusMultiplier_damage = 1;
  float bonusMultiplier_firerate = 1;
  float bonusMultiplier_exp = 1;
  float bonusMultiplier_coin = 1;
  float attackDamageMultiplier = 1;
  float fireRateMultiplier = 1;
  float invincibilityTransparency = 0.35f;

  void EnablePlayer();
  void DisablePlayer();

 protected:
  bool grabbing = false;
};

}  // namespace sv
