#pragma once

namespace sv {

class GameObject;

// Puts the powerup of card `cardId` on a pickup object: the component that carries out the
// card's effect when the ship collects it.
void AddPowerupComponent(GameObject& pickup, int cardId);

}  // namespace sv
