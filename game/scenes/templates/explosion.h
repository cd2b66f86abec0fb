#pragma once
#include "engine/core/scene.h"
#include "game/content/enemy_catalogue.h"

namespace sv {
class SpriteCatalogue;
}

namespace sv::templates {

// An explosion effect: one particle burst per entry of `kind`, removed after its countdown.
Template Explosion(const ExplosionKind& kind, const SpriteCatalogue& sprites);

}  // namespace sv::templates
