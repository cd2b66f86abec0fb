/*
 * Turns a ship's bonus list into coloured rich-text lines. ApplyShipBonuses works through the
 * whole list first; the loop then takes only the order from the list and reads each type's final
 * factor from that result, so a repeated type gets a single line.
 */
#include "game/storefront/ship_bonus_text.h"

#include <algorithm>
#include <cmath>

#include "game/shop/ship_bonuses.h"

namespace sv {

namespace {

const char* WhatItRaises(ShipBonusTypes type) {
  switch (type) {
    case ShipBonusTypes::FIRERATE_MULTIPLIER:
      return "fire rate";
    case ShipBonusTypes::DAMAGE_MULTIPLIER:
      return "damage";
    case ShipBonusTypes::EXP_MULTIPLIER:
      return "EXP";
    case ShipBonusTypes::COIN_MULTIPLIER:
      break;
  }
  return "coins";
}

constexpr const char* kRaiseColour = "<color=#7CFF9A>";
constexpr const char* kCutColour = "<color=#FF8A7A>";

}  // namespace

std::string DescribeShipBonuses(const std::vector<ShipBonus>& bonuses) {
  ShipBonusMultipliers flown;
  ApplyShipBonuses(bonuses, flown);
  std::vector<ShipBonusTypes> shown;
  std::string text;
  for (const ShipBonus& bonus : bonuses) {
    if (std::find(shown.begin(), shown.end(), bonus.type) != shown.end()) continue;
    shown.push_back(bonus.type);
    float factor = flown.For(bonus.type);
    // lround has no defined result for infinity or NaN, so such a factor gets no line.
    if (!std::isfinite(factor)) continue;
    // A factor of 1.1 gives 10 and reads "+10%"; 0.85 gives -15, whose minus sign comes from
    // to_string. A factor such as 1.004 rounds to 0 and is left out like an exact 1.
    long percent = std::lround((static_cast<double>(factor) - 1.0) * 100.0);
    if (percent == 0) continue;
    if (!text.empty()) text += '\n';
    text += percent > 0 ? kRaiseColour : kCutColour;
    text += (percent > 0 ? "+" : "") + std::to_string(percent) + "%</color> ";
    text += WhatItRaises(bonus.type);
  }
  return text;
}

}  // namespace sv
