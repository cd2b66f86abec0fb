/*
 * Works out shot rate and damage for each fire pattern, numbering the levels from 1 by position.
 */
#include "apps/balance_report/level_dps.h"

namespace sv::balance {

std::vector<LevelDps> DpsByLevel(const Weapons& weapons, double baseFireDelay) {
  std::vector<LevelDps> levels;
  if (baseFireDelay <= 0) return levels;
  for (size_t i = 0; i < weapons.firePatterns.size(); ++i) {
    const FirePattern& p = weapons.firePatterns[i];
    LevelDps d;
    d.level = static_cast<int>(i) + 1;
    d.bullet = p.bullet;
    d.bullets = static_cast<int>(p.k.size());
    // A base delay of 0.5 and a divisor of 2 give 4 shots per second.
    d.shotsPerSecond = p.delayDivisor / baseFireDelay;
    double damage = 0;
    // A bullet kind outside the list leaves the damage at 0.
    if (p.bullet >= 1 && static_cast<size_t>(p.bullet) <= weapons.bullets.size())
      damage = weapons.bullets[static_cast<size_t>(p.bullet) - 1].Damage;
    d.damagePerSecond = damage * d.bullets * d.shotsPerSecond;
    levels.push_back(d);
  }
  return levels;
}

}  // namespace sv::balance
