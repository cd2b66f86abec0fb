#pragma once
#include "engine/core/scene.h"

namespace sv {
class SpriteCatalogue;
}

namespace sv::templates {

// One engine flame, placed by the ship's dressing at an engine point: the flame trails left of
// the point, under the ship. `sprites` must outlive the template.
Template EngineFlame(const std::string& spriteName, const SpriteCatalogue& sprites);

}  // namespace sv::templates
