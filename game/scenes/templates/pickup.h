#pragma once
#include "engine/core/scene.h"
#include "game/content/card.h"
#include "game/powerups/powerup_factory.h"

namespace sv {
class SpriteCatalogue;
}

namespace sv::templates {

// The pickup of a powerup card: its picture in a glowing disc, a trigger circle that only the
// player ship meets, drifting left at `speed`, carrying the card's powerup (the special ones
// with the templates they spawn).
Template CardPickup(const Card& card, const SpriteCatalogue& sprites, float speed,
                    const SpecialPowerupPrefabs& specials = {});

// A currency box: the gem, or the small or large box of gold.
enum class CurrencyBox { Gem, SmallGold, LargeGold };
Template CurrencyBoxPickup(CurrencyBox box, const SpriteCatalogue& sprites, float speed);

}  // namespace sv::templates
