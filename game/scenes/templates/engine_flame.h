#pragma once
#include "engine/core/scene.h"
#include "game/content/tuning.h"

namespace sv::templates {

// One engine flame behind the player ship, placed by the ship's dressing at an engine point.
Template EngineFlame(const PlayerShipTuning& ship);

}  // namespace sv::templates
