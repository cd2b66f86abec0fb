#pragma once

namespace sv::templates {

// The physics layers of the run's hostile objects and drops. Enemy bullets share layer 8 with
// the player's, which never touches itself, so no bullet meets another. The orbs' layer only
// meets the player ship: orbs ignore each other, the enemies and every bullet.
inline constexpr int kEnemyBulletLayer = 8;
inline constexpr int kEnemyLayer = 10;
inline constexpr int kDropLayer = 11;

}  // namespace sv::templates
