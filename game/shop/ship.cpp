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

void Ship::Buy_WithCoins() const {
  if (!CanBuy_WithCoins()) return;
  Prefs::SetInt(keys::kMoney, Prefs::GetInt(keys::kMoney, 0) - cost_Coins);
  Prefs::SetInt(keys::ShipBoughtKey(id), 1);
}

void Ship::Buy_WithGems() const {
  if (!CanBuy_WithGems()) return;
  Prefs::SetInt(keys::kGems, Prefs::GetInt(keys::kGems, 0) - cost_Gems);
  Prefs::SetInt(keys::ShipBoughtKey(id), 1);
}

void Ship::Reset() const {
  Prefs::SetInt(keys::ShipBoughtKey(id), 0);
}

}  // namespace sv
