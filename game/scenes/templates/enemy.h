#pragma once
#include <vector>

#include "engine/core/scene.h"
#include "game/content/enemy_catalogue.h"

namespace sv {
class SpriteCatalogue;
}

namespace sv::templates {

// The templates an enemy spawns: its drops, bullet, explosion and extra items.
struct EnemyPrefabs {
  Template coinsPrefab;
  Template expPrefab;
  Template BulletPrefab;
  Template ExplosionPrefab;
  std::vector<Template> itemDrops;
};

// One enemy of `kind`, tagged "Enemy": a solid outline that player bullets reach by trigger
// contact and that enemy bullets and other enemies collide with, a kinematic body the spin
// turns, and EnemyControl. An orb's picture sits on its first child, where it explodes from.
Template Enemy(const EnemyKind& kind, EnemyPrefabs prefabs, const SpriteCatalogue& sprites);

}  // namespace sv::templates
