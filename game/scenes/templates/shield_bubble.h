#pragma once
#include "engine/core/scene.h"

namespace sv {
class SpriteCatalogue;
}

namespace sv::templates {

// The shield's bubble: a trigger circle over the ship with the picture of its hits left.
Template ShieldBubble(const SpriteCatalogue& sprites);

}  // namespace sv::templates
