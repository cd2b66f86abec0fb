#pragma once
#include <string>
#include <vector>

#include "game/shop/ship.h"

namespace sv {

// What a ship's bonuses do for the player, one line each ("+10% fire rate"), in the order the
// ship lists them; a type listed twice shows the factor the ship flies with (the later one),
// and a factor of 1 (no change) is left out. The percentage is coloured; "" for no bonuses.
std::string DescribeShipBonuses(const std::vector<ShipBonus>& bonuses);

}  // namespace sv
