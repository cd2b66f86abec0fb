#pragma once

namespace sv::tags {

inline constexpr const char* kPlayer = "Player";
inline constexpr const char* kEnemy = "Enemy";
inline constexpr const char* kEnemyBullets = "EnemyBullets";
inline constexpr const char* kPlayerBullets = "PlayerBullets";
inline constexpr const char* kCoin = "Coin";
inline constexpr const char* kEXP = "EXP";
inline constexpr const char* kScripts = "_SCRIPTS_";
// Powerup cards and currency boxes crossing the screen (the bot looks for them).
inline constexpr const char* kPickup = "Pickup";

}  // namespace sv::tags
