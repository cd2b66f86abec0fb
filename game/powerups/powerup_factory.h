#pragma once
#include "engine/core/scene.h"

namespace sv {

class GameObject;

// The scene's templates that the special powerups spawn.
struct SpecialPowerupPrefabs {
  Template shield;         // a Shield
  Template squadShip;      // a SquadShip with its fly-in animation
  Template nukeExplosion;  // a NukeExplosion with its particle ring
};

// Puts the powerup of card `cardId` on a pickup object: the component that carries out the
// card's effect when the ship collects it.
void AddPowerupComponent(GameObject& pickup, int cardId, const SpecialPowerupPrefabs& prefabs = {});

}  // namespace sv
