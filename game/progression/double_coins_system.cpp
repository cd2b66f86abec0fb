#include "game/progression/double_coins_system.h"

#include "engine/store/prefs.h"
#include "game/run/profile_keys.h"

namespace sv {

void DoubleCoinsSystem::StartCoinTracking() {
  initialCoins = Prefs::GetInt(profile_keys::kMoney, 0);
}

}  // namespace sv
