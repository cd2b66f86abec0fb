#pragma once
#include "engine/core/scene.h"
#include "game/content/enemy_catalogue.h"

namespace sv {
class SpriteCatalogue;
}

namespace sv::templates {

// One enemy bullet, tagged "EnemyBullets": flies along its own +x like the player's bullets and
// collides solidly with enemies; the player ship's trigger takes it as a hit.
Template EnemyBullet(const EnemyBulletKind& kind, const SpriteCatalogue& sprites);

}  // namespace sv::templates
