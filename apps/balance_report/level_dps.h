#pragma once
#include <vector>

#include "apps/balance_report/balance_report.h"
#include "game/content/weapons.h"

namespace sv::balance {

// Each level's damage per second from its fire pattern, with every bullet hitting and no
// multipliers: bullets per shot x the bullet's damage x shots per second, where a shot waits
// the gun's base delay divided by the level's divisor.
std::vector<LevelDps> DpsByLevel(const Weapons& weapons, double baseFireDelay);

}  // namespace sv::balance
