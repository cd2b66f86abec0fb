/*
 * Lights the marker by asking two sources in turn, powerup cards and then ships, and stops at the
 * first purchase the coins cover.
 */
#include "game/shop/buy_indicator_icon.h"

#include "game/shop/ship_list.h"

namespace sv {

void BuyIndicatorIcon::Update() {
  if (updateAutomatically) UpdateShopButtonState();
}

void BuyIndicatorIcon::UpdateShopButtonState() {
  bool buyable = false;
  if (powerups && anyCardLevelsUpWithCoins) buyable = anyCardLevelsUpWithCoins();
  // Ships are looked at only when no card qualified; without a live ship list they add nothing.
  if (!buyable && ships) {
    if (const ShipList* list = ShipList::Instance()) {
      for (const Ship& ship : list->GetBuyableShips()) {
        if (ship.CanBuy_WithCoins()) {
          buyable = true;
          break;
        }
      }
    }
  }
  if (GameObject* marker = icon.Get()) marker->SetActive(buyable);
}

}  // namespace sv
