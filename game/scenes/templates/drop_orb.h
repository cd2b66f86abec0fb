#pragma once
#include "engine/core/scene.h"
#include "game/content/enemy_catalogue.h"

namespace sv {
class SpriteCatalogue;
}

namespace sv::templates {

// A coin orb (tag "Coin") or an EXP orb (tag "EXP"): a trigger circle that the player ship
// collects, flying out and then homing in.
Template DropOrb(enItemType type, const DropOrbKind& kind, const SpriteCatalogue& sprites);

}  // namespace sv::templates
