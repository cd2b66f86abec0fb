#pragma once
#include "engine/core/scene.h"
#include "game/content/enemy_catalogue.h"

namespace sv {
class SpriteCatalogue;
}

namespace sv::templates {

// An explosion effect: one particle burst per entry of `kind`, removed after its countdown
// (counted in frames). With `onRealTime` the particles move on real time, so the burst plays
// out even while the game stands still.
Template Explosion(const ExplosionKind& kind, const SpriteCatalogue& sprites,
                   bool onRealTime = false);

}  // namespace sv::templates
