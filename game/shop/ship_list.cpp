#include "game/shop/ship_list.h"

#include <string>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/store/prefs.h"
#include "game/names/profile_keys.h"

namespace sv {

void ShipList::Awake() {
  if (!ClaimInstance(*this)) return;
  // The starting ship is the player's from the first start: recorded on a fresh profile, so
  // that it never counts as a free ship to buy (the shop's buy markers would always be lit).
  // A profile that already holds the key keeps its value.
  const std::string starter = profile_keys::ShipBoughtKey(0);
  if (Prefs::Store() && !Prefs::HasKey(starter)) Prefs::SetInt(starter, 1);
}

std::vector<Ship> ShipList::GetBoughtShips() const {
  std::vector<Ship> bought;
  for (const Ship& ship : ships) {
    if (ship.IsBought()) bought.push_back(ship);
  }
  return bought;
}

std::vector<Ship> ShipList::GetBuyableShips() const {
  std::vector<Ship> buyable;
  for (const Ship& ship : ships) {
    if (!ship.IsBought()) buyable.push_back(ship);
  }
  return buyable;
}

Ship ShipList::GetShip(int id) const {
  if (HasShip(id)) return ships[static_cast<size_t>(id)];
  if (ships.empty()) {
    Log::Error("ShipList: the catalogue is empty, asked for ship " + std::to_string(id));
    return Ship{};
  }
  Log::Warning("ShipList: no ship with id " + std::to_string(id) + ", using ship 0");
  return ships.front();
}

int ShipList::GetSelectedShipID() const {
  return Prefs::GetInt(profile_keys::kCurrentShipSelected, 0);
}

bool ShipList::SelectShip(int id) {
  if (!HasShip(id) || !ships[static_cast<size_t>(id)].IsBought()) return false;
  Prefs::SetInt(profile_keys::kCurrentShipSelected, id);
  return true;
}

void ShipList::ResetShips() {
  for (const Ship& ship : ships) ship.Reset();
}

}  // namespace sv
