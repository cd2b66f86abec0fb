#pragma once
#include <string>

#include "engine/core/scene.h"

namespace sv {
struct Sprite;
}

namespace sv::templates {

// A far planet (or nebula): a sprite object carrying the pickup mover, which the planet
// spawner dresses with its picture, size, alpha and speed.
Template BackdropPlanet(std::string name, int sortingOrder);
// Gives a planet built by BackdropPlanet its speed across the screen (world units/s).
void SetBackdropPlanetSpeed(GameObject& planet, float speed);

// A translucent shape of `sprite` drifting toward small x at `speed` and removing itself
// once it has left the screen; the overlay spawner stretches and tints it.
Template BackdropOverlay(const Sprite* sprite, int sortingOrder, float speed);

}  // namespace sv::templates
