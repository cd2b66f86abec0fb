#pragma once
#include <vector>

#include "engine/core/scene.h"
#include "game/content/weapons.h"

namespace sv {

class ExpLogic;
class MenuLogic;
class PlayerController;

// The player ship's gun. While the finger is down (or the fire key held) it fires the pattern of
// the run's level: one of three bullet kinds, one to four bullets abreast, and waits a delay that
// the fire-rate multipliers shorten. Lives on the player ship object; PlayerController calls
// UpdateShooting, and the gun reads every run multiplier and the homing flag from it when it fires.
class ShootingLogic : public Component {
 public:
  static constexpr float fireDelay = 0.4f;  // base seconds between shots; always 0.4
  // The bullets of one shot stand along world y at multiples of this, whatever the ship's turn.
  static constexpr Vec2 kSpacing{0, 0.5f};

  Vec2 bulletOffset{0, 0.5f};                            // muzzle in the ship's own frame
  Template bullet1Prefab, bullet2Prefab, bullet3Prefab;  // weakest to strongest
  // Row i is what level i + 1 fires; the last row serves every level above it.
  std::vector<FirePattern> firePatterns;
  Ref<GameObject> baseShip;
  Ref<MenuLogic> menuLogic;

  void Start() override;

  void UpdateShooting();
  void PlayShootingSound();
  void StartGame();

  // The pattern `level` fires, or none below level 1.
  const FirePattern* PatternFor(int level) const;

  float CooldownTimer() const { return cooldownTimer; }
  float NewFireDelay() const { return newFireDelay; }

 private:
  void Fire();
  const Template* BulletTemplate(int kind) const;

  float cooldownTimer = 0;
  int level = 0;
  float newFireDelay = 0;
  Ref<PlayerController> playerController;
  Ref<ExpLogic> expLogic;
};

}  // namespace sv
