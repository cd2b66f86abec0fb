#pragma once

namespace sv::templates {

// The physics layers of the run's hostile objects and drops. Bullets share layer 8, which never
// touches itself nor layer 9, so bullets pass each other and pass the orbs on layer 9.
inline constexpr int kEnemyBulletLayer = 8;
inline constexpr int kDropLayer = 9;
inline constexpr int kEnemyLayer = 10;

}  // namespace sv::templates
