#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/single_instance.h"
#include "game/shop/ship.h"

namespace sv {

// The ship catalogue, one live instance for the life of the game: the first ShipList created
// becomes Instance() and its object survives scene loads; a later one destroys its own object.
// Ownership and the selected ship live in the profile; the instance marks the starting ship
// (id 0) owned on a fresh profile.
class ShipList : public Component, public SingleInstance<ShipList> {
 public:
  // Entry k has id k: every lookup indexes the list by the id. Filled by the scene.
  std::vector<Ship> ships;

  void Awake() override;

  const std::vector<Ship>& GetShips() const { return ships; }
  // Copies of the owned ships, in catalogue order.
  std::vector<Ship> GetBoughtShips() const;
  // Copies of the ships not owned, in catalogue order, affordable or not.
  std::vector<Ship> GetBuyableShips() const;
  // A copy of ship `id`. An id the catalogue does not hold (a profile written by a game with a
  // longer catalogue, say) gives ship 0, with a warning in the log.
  Ship GetShip(int id) const;
  int GetSelectedShipID() const;
  Ship GetSelectedShip() const { return GetShip(GetSelectedShipID()); }
  // Selects an owned ship and returns true; anything else changes nothing and returns false.
  bool SelectShip(int id);
  // Marks every ship not owned, the first one included.
  void ResetShips();

 private:
  bool HasShip(int id) const { return id >= 0 && id < static_cast<int>(ships.size()); }
};

}  // namespace sv
