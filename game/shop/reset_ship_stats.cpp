#include "game/shop/reset_ship_stats.h"

#include "engine/store/prefs.h"
#include "game/names/profile_keys.h"

namespace sv {

void ResetShipStats::Awake() {
  if (resetOnStart) ResetShips();
}

void ResetShipStats::ResetShips() {
  for (int i = 0; i < numOfShips; ++i) {
    Prefs::DeleteKey(profile_keys::ShipAttackDamageKey(i));
    Prefs::DeleteKey(profile_keys::ShipFireRateKey(i));
    // Ship 0 is the starting ship and keeps its ownership.
    if (i != 0) Prefs::SetInt(profile_keys::ShipBoughtKey(i), 0);
  }
}

}  // namespace sv
