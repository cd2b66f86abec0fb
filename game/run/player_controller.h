#pragma once
#include "engine/core/scene.h"

namespace sv {

class BoxCollider;
class ShootingLogic;
class SpriteCatalogue;
class SpriteRenderer;

// Moves the player ship, dresses it as the selected ship and holds every run multiplier.
// The ship is dragged from anywhere on the screen: it keeps its offset from the finger, moves at
// a capped speed and keeps its whole sprite on screen. The direction keys and a gamepad's stick
// fly it at that same speed cap (a half-tilted stick at half of it). Lives on the scripts
// object.
class PlayerController : public Component {
 public:
  static constexpr float dragSpeed = 12;  // cap on the dragged ship's speed, units per second

  Ref<GameObject> Player;                    // the player ship object
  Template firePrefab;                       // one engine flame
  const SpriteCatalogue* sprites = nullptr;  // where the selected ship's picture is found

  bool canMove = false;   // the ship follows the pointer (and may fire)
  bool canShoot = false;  // the ship fires while the pointer is down
  bool isDead = false;
  bool isHoming = false;  // bullets fired now home in on enemies
  float dragTime = 0;     // seconds the current drag has lasted

  float expMultiplier = 1;
  float coinMultiplier = 1;
  float bonusMultiplier_damage = 1;
  float bonusMultiplier_firerate = 1;
  float bonusMultiplier_exp = 1;
  float bonusMultiplier_coin = 1;
  float attackDamageMultiplier = 1;
  float fireRateMultiplier = 1;
  float invincibilityTransparency = 0.35f;  // sprite alpha while invincible

  Ref<ShootingLogic> playerShootingLogic;

  void Start() override;
  void Update() override;

  void SetInvincible(bool b);
  bool IsInvincible() const { return isInvincible; }
  Routine FadeToInvincibleTransparency();
  Routine FadeToNormalTransparency();
  void SetDead(bool b);

  void EnablePlayer();
  void DisablePlayer();
  void AddDragTime();
  void EndDragTime();

  bool Grabbing() const { return grabbing; }
  // The world point of the screen's top-right corner (read every frame, so it follows the
  // window), and half the ship sprite's size: the ship's centre stays within
  // screenBounds - spriteSize on every side.
  Vec2 ScreenBounds() const { return screenBounds; }
  Vec2 SpriteSize() const { return spriteSize; }

 private:
  void DressAsSelectedShip();
  void ReadScreenBounds();
  Vec2 ClampToScreen(Vec2 p) const;
  void StartDrag();
  void MoveShip();
  void SteerShip(Vec2 direction);
  Vec2 PointerWorld() const;
  SpriteRenderer* ShipRenderer() const;
  BoxCollider* ShipCollider() const;

  bool grabbing = false;
  bool steering = false;  // the keys or the stick moved the ship last frame
  bool isInvincible = false;
  Vec2 playerPosition;      // the ship's position when the drag began
  Vec2 mouseStartPosition;  // the pointer's world position when the drag began
  Vec2 screenBounds;
  Vec2 spriteSize;
};

}  // namespace sv
