#pragma once
#include "game/powerups/item_pickup.h"

namespace sv {

class PlayerController;

// For the level's time the ship's own fire is off and rings of 20 bullets leave the ship
// instead, one ring every `newFireDelay`: the base delay shortened by the level's bullet kind.
class Powerup_SpraynPrey : public ItemPickup {
 public:
  static constexpr int powerupID = 9;
  static constexpr int kRingBullets = 20;
  static constexpr float kRingStep = 360.0f / kRingBullets;

  Ref<PlayerController> playerController;
  Ref<GameObject> player;
  bool isShooting = false;
  bool originalCanShoot = false;
  int powerupLevel = 0;  // the card's level when the pickup was made
  int bulletLevel = 1;   // 1, 2 or 3: the bullet kind of the rings
  float fireDelay = 0.4f;
  float cooldownTimer = 0;
  float newFireDelay = 0;

  void Awake() override;
  void OnUpdate() override;
  void OnDurationTimerBegin() override;
  void OnDurationTimerEnd() override;
  // A pickup that goes while it runs (a scene load) gives the ship its fire back first.
  void OnDestroy() override;

 private:
  void FireRing();
};

}  // namespace sv
