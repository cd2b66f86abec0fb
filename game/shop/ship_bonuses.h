#pragma once
#include <vector>

#include "game/shop/ship.h"

namespace sv {

// The four factors a ship's bonuses set on the player ship; 1 where a ship lists none.
struct ShipBonusMultipliers {
  float firerate = 1;
  float damage = 1;
  float exp = 1;
  float coin = 1;

  float& For(ShipBonusTypes type);
};

// Walks `bonuses` in order and stores (does not multiply) each factor into the multiplier of its
// type, so when a type occurs twice the later entry wins. Types not listed keep their value.
void ApplyShipBonuses(const std::vector<ShipBonus>& bonuses, ShipBonusMultipliers& multipliers);

}  // namespace sv
