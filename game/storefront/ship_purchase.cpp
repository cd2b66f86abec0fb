/*
 * Decides which currencies a ship is offered in and carries out the purchase on the stored
 * profile. The offer checks look at the prices alone, and the affordability checks add the ship's
 * own CanBuy test. BuyAndEquipShip tests ownership and balance itself, but not whether the ship is
 * offered in that currency, so callers must check that first.
 */
#include "game/storefront/ship_purchase.h"

#include <string>

#include "engine/store/prefs.h"
#include "game/names/profile_keys.h"
#include "game/shop/purchase_log.h"

namespace sv {

namespace keys = profile_keys;

bool OffersCoins(const Ship& ship) {
  return ship.cost_Coins > 0 || ship.cost_Gems <= 0;
}

bool OffersGems(const Ship& ship) {
  return ship.cost_Gems > 0;
}

bool AffordableWithCoins(const Ship& ship) {
  return OffersCoins(ship) && ship.CanBuy_WithCoins();
}

bool AffordableWithGems(const Ship& ship) {
  return OffersGems(ship) && ship.CanBuy_WithGems();
}

bool BuyAndEquipShip(const Ship& ship, std::string_view walletKey, int price) {
  // A negative price would raise the balance in the subtraction below.
  if (ship.IsBought() || price < 0) return false;
  int balance = Prefs::GetInt(walletKey, 0);
  if (balance < price) return false;
  const std::string owned = keys::ShipBoughtKey(ship.id);
  // With a balance of 500 and a price of 300, this stores 200, the owned flag and the selected id
  // together.
  const IntWrite writes[] = {
      {walletKey, balance - price}, {owned, 1}, {keys::kCurrentShipSelected, ship.id}};
  if (!Prefs::SetInts(writes)) return false;
  PurchaseLog::Note(
      {"Ship " + std::to_string(ship.id), 0, walletKey == keys::kGems ? "gems" : "coins", price});
  return true;
}

void MarkStarterShipOwned() {
  const std::string starter = keys::ShipBoughtKey(0);
  if (Prefs::GetInt(starter, 0) != 1) Prefs::SetInt(starter, 1);
}

}  // namespace sv
