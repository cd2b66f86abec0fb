#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"
#include "engine/render/draw_list.h"
#include "game/content/enemy_catalogue.h"
#include "game/services/currency_ledger.h"

namespace sv {

class PlayerController;
class Rigidbody;
class SpriteRenderer;

// One enemy: flies leftwards (asteroids may spin), fires at the player (orbs aim single shots
// while the ship is still ahead of them, ships fire a fan of four), flashes when hit, and on
// death drops coin and EXP orbs and its extra items, leaves an explosion and gives a short
// vibration. Lives on every enemy template.
class EnemyControl : public Component {
 public:
  static constexpr float kFlashSeconds = 0.02f;
  // The colour a hit multiplies the enemy by when flashing is reduced.
  static constexpr Color kSoftHitTint{1.0f, 0.7f, 0.62f, 1.0f};
  static constexpr long long kDeathVibrationMs = 10;

  enEnemyType EnemyType = enEnemyType::Astroid;
  Ref<SpriteRenderer> sprite;  // its size sets the off-screen limit; its material flashes
  int coinsNum = 0;
  int expNum = 0;
  Template coinsPrefab;
  Template expPrefab;
  std::vector<Template> itemDrops;
  float minSpeed = -10;
  float maxSpeed = 10;
  bool Spinable = false;
  float minRotSpeed = 5;
  float maxRotSpeed = 10;
  Template ExplosionPrefab;
  float maxHealth = 0;  // base health, raised by the distance flown when the enemy starts
  Template BulletPrefab;
  Vec2 BulletOffset{0, -0.5f};
  float fireDelay = 10;
  float startFireDelay = 0;

  void Awake() override;
  void Start() override;
  void Update() override;
  void OnTriggerEnter(Collider& other) override;
  void OnCollisionEnter(Collider& other) override;

  // A player bullet's hit or the nuke's blast.
  void TakeDamage(float _damage);
  float GetHealth() const { return currHealth; }
  // Replaces the leftward speed.
  void SetMoveSpeed(float _speed) { speed = _speed; }
  float MoveSpeed() const { return speed; }
  float RotSpeed() const { return rotSpeed; }
  bool IsDead() const { return isDead; }

  // The base health raised for an enemy that starts at `km` flown.
  static float ScaledHealth(float baseHealth, float km);

 private:
  Routine FireRoutine();
  Routine HitFlash();
  void StartHitFlash();
  void Fire();
  // `by` is whom its coin orbs count for.
  void Die(CoinSource by);
  // The copies spawned.
  std::vector<GameObject*> SpawnCopies(const Template& prefab, float count, Vec2 at,
                                       float rotation);
  bool FiredBy(const GameObject& bullet) const;

  float speed = 0;
  float rotSpeed = 0;
  float currHealth = 0;
  Vec2 offset;
  Vec2 screenBounds;
  Vec2 spriteSize;
  bool isDead = false;
  bool hasWhite = false;
  RoutineHandle flash;    // the hit flash showing, if any
  double flashUntil = 0;  // game time at which it ends
  Material matWhite = Material::Default;
  Material matDefault = Material::Default;
  Ref<GameObject> Player;
  Ref<PlayerController> playerController;
  Ref<Rigidbody> body;
  // Its own bullets start inside its outline: they never kill it.
  std::vector<Ref<GameObject>> firedBullets;
};

}  // namespace sv
