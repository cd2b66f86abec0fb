#pragma once
#include "engine/core/scene.h"

namespace sv {
class SpriteCatalogue;
}

namespace sv::templates {

// The nuke's blast, spawned as a child of the ship: a ring of hot particles that kills what
// it touches, under a growing shock ring and a flash, all cosmetic but the particles.
Template NukeBlast(const SpriteCatalogue& sprites);

}  // namespace sv::templates
