#include "game/shop/ship.h"

#include "engine/store/prefs.h"
#include "game/names/profile_keys.h"

namespace sv {

namespace keys = profile_keys;

bool Ship::IsBought() const {
  return Prefs::GetInt(keys::ShipBoughtKey(id), 0) > 0;
}

bool Ship::CanBuy_WithCoins() const {
  return Prefs::GetInt(keys::kMoney, 0) >= cost_Coins && !IsBought();
}

bool Ship::CanBuy_WithGems() const {
  return Prefs::GetInt(keys::kGems, 0) >= cost_Gems && !IsBought();
}

namespace {

// The price and the ownership are written together: a game closed between the two would
// otherwise keep the money spent without the ship.
void Buy(std::string_view walletKey, int price, int id) {
  std::string owned = keys::ShipBoughtKey(id);
  const IntWrite writes[] = {{walletKey, Prefs::GetInt(walletKey, 0) - price}, {owned, 1}};
  Prefs::SetInts(writes);
}

}  // namespace

void Ship::Buy_WithCoins() const {
  if (CanBuy_WithCoins()) Buy(keys::kMoney, cost_Coins, id);
}

void Ship::Buy_WithGems() const {
  if (CanBuy_WithGems()) Buy(keys::kGems, cost_Gems, id);
}

void Ship::Reset() const {
  Prefs::SetInt(keys::ShipBoughtKey(id), 0);
}

}  // namespace sv
