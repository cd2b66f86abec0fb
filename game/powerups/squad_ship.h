#pragma once
#include <vector>

#include "engine/core/scene.h"
#include "engine/render/sprite.h"
#include "engine/core/routine.h"

namespace sv {

class PlayerController;

// One escort ship of the squad. It flies in under its template's animation, out of reach
// until the animation's end calls OnFlyInAnimationEnd; from then on it fires a pair of the
// player's strongest bullets every `fireDelay`, and goes down after `lives` hits.
class SquadShip : public Component {
 public:
  std::vector<const Sprite*> shipSprites;  // looks to choose from
  Vec2 bulletOffset{0, 0.5f};              // muzzle in the ship's own frame
  int lives = 1;
  Template shieldPrefab;  // carries a Shield
  Template explosionPrefab;
  float fireDelay = 0.8f;
  Template bulletPrefab;  // the player gun's bullet3Prefab, taken at creation

  void Awake() override;
  void OnTriggerEnter(Collider& other) override;

  // Called by the fly-in animation's last event.
  void OnFlyInAnimationEnd();
  bool HasArrived() const { return arrived_; }

 private:
  Routine FireRoutine();
  void Die();
  void SetCollidersEnabled(bool on);

  Ref<PlayerController> playerController_;
  bool arrived_ = false;
  bool dead_ = false;
};

}  // namespace sv
