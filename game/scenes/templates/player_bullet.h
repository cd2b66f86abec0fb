#pragma once
#include "engine/core/scene.h"
#include "game/content/weapons.h"

namespace sv::templates {

// The physics layer of the player's bullets: it never touches itself (nor layer 9), so the
// bullets of one shot pass through each other.
inline constexpr int kPlayerBulletLayer = 8;

// One player bullet of `kind`: tagged "PlayerBullets", flying along its own +x.
Template PlayerBullet(const PlayerBulletKind& kind);

}  // namespace sv::templates
