/*
 * Builds the whole list of values a reset writes once, in the constructor, so that Apply only has
 * to hand the finished list to the profile in a single call.
 */
#include "game/run/progress_reset.h"

#include "engine/core/log.h"
#include "engine/store/prefs.h"
#include "game/names/profile_keys.h"

namespace sv {

namespace keys = profile_keys;

ProgressReset::ProgressReset(std::span<const std::string> cardLevelKeys) {
  keys_.assign(cardLevelKeys.begin(), cardLevelKeys.end());
  // Both ends are included, so ids 1 to 7 add seven keys after the card keys.
  for (int id = kFirstShip; id <= kLastShip; ++id) keys_.push_back(keys::ShipBoughtKey(id));
  writes_ = {
      {keys::kTutorialPassedGameplay, 0},
      {keys::kTutorialPassedShop, 0},
      {keys::kTutorialPassedPowerups, 0},
      {keys::kMoney, 0},
      {keys::kGems, 0},
      {keys::kHighscore, 0.0f},
      {keys::kCurrentEXP, 0},
      {keys::kRank, 0},
  };
  // keys_ is complete: the views below stay valid.
  for (const std::string& key : keys_) writes_.push_back({key, 0});
  // Ship 0 is selected, as its ownership is not among the keys wiped above.
  writes_.push_back({keys::kCurrentShipSelected, 0});
}

bool ProgressReset::Apply() const {
  if (Prefs::SetValues(writes_)) return true;
  Log::Warning(
      "Progress reset: the profile did not take the wiped values now; none of them was written "
      "to it in part");
  return false;
}

}  // namespace sv
