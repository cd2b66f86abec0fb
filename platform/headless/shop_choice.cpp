#include "platform/headless/shop_choice.h"

#include "engine/store/prefs.h"
#include "game/content/card.h"
#include "game/names/profile_keys.h"
#include "game/shop/ship.h"

namespace sv {
namespace {

// The cheapest next level the coins cover among the cards that are (or are not yet) bought.
const Card* CheapestLevel(const std::vector<Card>& cards, bool bought) {
  const Card* cheapest = nullptr;
  for (const Card& card : cards) {
    if (card.IsBought() != bought || !card.CanLevelUp_WithCoins()) continue;
    if (!cheapest || card.GetLevelUpCost_Coins() < cheapest->GetLevelUpCost_Coins())
      cheapest = &card;
  }
  return cheapest;
}

}  // namespace

ShopChoice ShopChoice::Next(const std::vector<Ship>& ships, const std::vector<Card>& cards) {
  const Ship* nextShip = nullptr;
  for (const Ship& ship : ships) {
    // A free ship is the starting ship, which the shop hands out by itself.
    if (ship.IsBought() || (ship.cost_Coins <= 0 && ship.cost_Gems <= 0)) continue;
    nextShip = &ship;  // the first ship not owned is the next one
    break;
  }
  if (nextShip) {
    if (nextShip->cost_Coins > 0 && nextShip->CanBuy_WithCoins())
      return {Kind::Ship, nextShip->id, false};
    if (nextShip->cost_Gems > 0 && nextShip->CanBuy_WithGems())
      return {Kind::Ship, nextShip->id, true};
  }
  const Card* owned = CheapestLevel(cards, true);
  const Card* fresh = CheapestLevel(cards, false);
  bool anyOwned = false;
  for (const Card& card : cards) anyOwned = anyOwned || card.IsBought();
  // The first card as soon as one is affordable: it starts crossing the screen in the runs.
  if (!anyOwned && fresh) return {Kind::Card, fresh->id, false};
  // Close to the next ship, the coins wait for it.
  if (nextShip && nextShip->cost_Coins > 0 &&
      Prefs::GetInt(profile_keys::kMoney, 0) >= kSaveForShipShare * nextShip->cost_Coins)
    return {};
  // The cards already flown with come first; a new one when none of those can go up.
  if (const Card* card = owned ? owned : fresh) return {Kind::Card, card->id, false};
  return {};
}

}  // namespace sv
