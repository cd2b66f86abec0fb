#include "platform/headless/shop_choice.h"

#include "game/content/card.h"
#include "game/shop/ship.h"

namespace sv {

ShopChoice ShopChoice::Next(const std::vector<Ship>& ships, const std::vector<Card>& cards) {
  for (const Ship& ship : ships) {
    // A free ship is the starting ship, which the shop hands out by itself.
    if (ship.IsBought() || (ship.cost_Coins <= 0 && ship.cost_Gems <= 0)) continue;
    // The first ship not owned is the next one.
    if (ship.cost_Coins > 0 && ship.CanBuy_WithCoins()) return {Kind::Ship, ship.id, false};
    if (ship.cost_Gems > 0 && ship.CanBuy_WithGems()) return {Kind::Ship, ship.id, true};
    break;
  }
  const Card* cheapest = nullptr;
  for (const Card& card : cards) {
    if (!card.CanLevelUp_WithCoins()) continue;
    if (!cheapest || card.GetLevelUpCost_Coins() < cheapest->GetLevelUpCost_Coins())
      cheapest = &card;
  }
  if (cheapest) return {Kind::Card, cheapest->id, false};
  return {};
}

}  // namespace sv
