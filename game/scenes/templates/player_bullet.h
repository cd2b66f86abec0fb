#pragma once
#include "engine/core/scene.h"
#include "game/content/weapons.h"

namespace sv {
class SpriteCatalogue;
}

namespace sv::templates {

// The physics layer of the player's bullets: it never touches itself (nor layer 9), so the
// bullets of one shot pass through each other; enemies, on other layers, feel them.
inline constexpr int kPlayerBulletLayer = 8;

// One player bullet of `kind`: tagged "PlayerBullets", a trigger box, flying along its own +x.
// `sprites` must outlive the template.
Template PlayerBullet(const PlayerBulletKind& kind, const SpriteCatalogue& sprites);

}  // namespace sv::templates
