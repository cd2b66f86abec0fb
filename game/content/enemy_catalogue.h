#pragma once
#include <string>
#include <vector>

#include "engine/core/vec2.h"

namespace sv {

// The kinds of enemy (the EnemyControl enumeration, in the same order).
enum class enEnemyType { Astroid = 0, Orb = 1, Ship = 2 };

// A value drawn from [min, max] for each particle.
struct ValueSpan {
  float min = 0;
  float max = 0;
};

// The outline an enemy, bullet or orb touches things with.
struct ColliderShape {
  enum class Kind { Circle, Box };
  Kind kind = Kind::Circle;
  float radius = 0.5f;  // circles
  Vec2 size{1, 1};      // boxes
  Vec2 offset;
};

// One enemy template, named like EnemyControl's fields.
struct EnemyKind {
  std::string name;
  enEnemyType EnemyType = enEnemyType::Astroid;
  std::string sprite;
  int sortingOrder = 0;
  ColliderShape collider;
  float minSpeed = 0, maxSpeed = 0;  // leftward, world units per second
  bool Spinable = false;
  float minRotSpeed = 5, maxRotSpeed = 10;  // degrees per second
  float maxHealth = 0;
  int coinsNum = 0;
  int expNum = 0;
  std::vector<std::string> itemDrops;  // effects spawned at death, every entry each time
  std::string explosion;
  std::string bullet;  // the enemy bullet kind it fires; empty for asteroids
  Vec2 BulletOffset{0, -0.5f};
  float fireDelay = 10;
  float startFireDelay = 0;
};

// One enemy bullet: flies along its own +x.
struct EnemyBulletKind {
  std::string name;
  std::string sprite;
  int sortingOrder = 0;
  float maxSpeed = 5;
  float radius = 0.1f;
  // A soft additive halo drawn behind the bullet so that it reads as danger on any backdrop;
  // empty: none. `glowStrength` (0 to 1) is the one knob for how strongly it shines.
  std::string glowSprite;
  float glowStrength = 1;
};

// One burst of particles in an explosion effect.
struct BurstSettings {
  std::string sprite;
  bool additive = false;  // glows and sparks add light
  int minCount = 1, maxCount = 1;
  ValueSpan speed, lifetime, size, rotation, angularVelocity;
  Color startColor = Color::White();
  Color endColor = Color::Clear();  // the colour factor at the end of a particle's life
  float endSize = 1;                // the size factor at the end of a particle's life
  float drag = 0;
  float radius = 0;  // particles are born within this distance of the centre
  int sortingOrder = 0;
};

// An effect spawned where an enemy dies, removed after CountdownTimer frames.
struct ExplosionKind {
  std::string name;
  int CountdownTimer = 10;
  std::vector<BurstSettings> bursts;
};

struct EnemySpawnerSettings {
  float maxSpawnRateInSeconds = 3;
  float SpawnRateIncreaseMultiplier = 0.1f;
  std::vector<std::string> Enemies;  // drawn from equally likely; a name may repeat
};

struct EnemyCatalogue {
  EnemySpawnerSettings spawner;
  std::vector<EnemyKind> enemies;
  std::vector<EnemyBulletKind> bullets;
  std::vector<ExplosionKind> explosions;

  const EnemyKind* FindEnemy(const std::string& name) const;
  const EnemyBulletKind* FindBullet(const std::string& name) const;
  const ExplosionKind* FindExplosion(const std::string& name) const;
};

// The orb kinds (the DropsLogic enumeration, in the same order).
enum class enItemType { Coin = 0, EXP = 1 };

// A coin or EXP orb, named like DropsLogic's fields.
struct DropOrbKind {
  std::string sprite;
  int sortingOrder = 0;
  float radius = 0.2f;
  float WaitTime = 1;
  float minItemForce = 1, maxItemForce = 10;
};

// The in-run experience settings of ExpLogic.
struct ExperienceSettings {
  int Level = 1;
  int levelUpRate = 5;
};

struct DropsSettings {
  DropOrbKind coinOrb;
  DropOrbKind expOrb;
  ExperienceSettings experience;
};

}  // namespace sv
