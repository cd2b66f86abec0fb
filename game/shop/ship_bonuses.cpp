/*
 * Routes each bonus to the field that holds its factor: For returns a reference, and
 * ApplyShipBonuses assigns through it.
 */
#include "game/shop/ship_bonuses.h"

namespace sv {

float& ShipBonusMultipliers::For(ShipBonusTypes type) {
  switch (type) {
    case ShipBonusTypes::FIRERATE_MULTIPLIER:
      return firerate;
    case ShipBonusTypes::DAMAGE_MULTIPLIER:
      return damage;
    case ShipBonusTypes::EXP_MULTIPLIER:
      return exp;
    // Leaves the switch for the final return, so a value outside the enum also yields a valid
    // reference.
    case ShipBonusTypes::COIN_MULTIPLIER:
      break;
  }
  return coin;
}

void ApplyShipBonuses(const std::vector<ShipBonus>& bonuses, ShipBonusMultipliers& multipliers) {
  for (const ShipBonus& bonus : bonuses) multipliers.For(bonus.type) = bonus.multiplierValue;
}

}  // namespace sv
