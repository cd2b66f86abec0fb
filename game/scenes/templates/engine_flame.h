#pragma once
#include "engine/core/scene.h"

namespace sv {
class SpriteCatalogue;
}

namespace sv::templates {

// One engine flame, centred by the ship's dressing on an engine point, under the ship.
// `sprites` must outlive the template.
Template EngineFlame(const std::string& spriteName, const SpriteCatalogue& sprites);

}  // namespace sv::templates
