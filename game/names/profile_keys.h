#pragma once
#include <string>
#include <string_view>

// Every key the game keeps in the player's profile, with the default every reader of it passes.
// Keys built from parts are plain concatenations: ship ids in decimal without leading zeros,
// card names exactly as the card's `name` holds them.
namespace sv::profile_keys {

// Wallet and progress.
inline constexpr std::string_view kMoney = "Money";            // coins, int, default 0
inline constexpr std::string_view kGems = "Gems";              // gems, int, default 0
inline constexpr std::string_view kHighscore = "Highscore";    // best distance in km, float, 0
inline constexpr std::string_view kRank = "Rank";              // 0 = first rank, int, 0
inline constexpr std::string_view kCurrentEXP = "CurrentEXP";  // EXP inside the rank, int, 0

// Ships.
inline constexpr std::string_view kCurrentShipSelected = "CurrentShipSelected";  // ship id, 0

// Tutorials (int flags, default 0).
inline constexpr std::string_view kTutorialPassedGameplay = "TutorialPassed_Gameplay";
inline constexpr std::string_view kTutorialPassedPowerups = "TutorialPassed_Powerups";
inline constexpr std::string_view kTutorialPassedShop = "TutorialPassed_Shop";

// Settings (int flags). The sound flags mute only when exactly 1.
inline constexpr std::string_view kSFXMuted = "SFXMuted";      // default 0
inline constexpr std::string_view kMusicMuted = "MusicMuted";  // default 0
// The player's volume levels, floats 0..1; 1 when absent.
inline constexpr std::string_view kMusicVolume = "MusicVolume";
inline constexpr std::string_view kSFXVolume = "SFXVolume";
// 1: the hit flash and the blasts are drawn softer; default 0.
inline constexpr std::string_view kReducedFlashing = "ReducedFlashing";
inline constexpr std::string_view kCanVibrate = "CanVibrate";  // below 1 silences vibration
inline constexpr int kCanVibrateDefault = 1;
inline constexpr std::string_view kNotificationsOn = "NotificationsOn";
inline constexpr int kNotificationsOnDefault = 1;

// Daily rewards.
inline constexpr std::string_view kRewardDayNumber = "RewardDayNumber";  // 1-based next day
inline constexpr int kRewardDayNumberDefault = 1;
// The short date text of the last claim; a missing key reads as yesterday (see the calendar).
inline constexpr std::string_view kLastRewardDate = "LastRewardDate";
// The same date as YYYY-MM-DD, written with it: it reads back whatever the locale is now.
inline constexpr std::string_view kLastRewardDateIso = "LastRewardDateISO";

// Quick-slot bar: written each time it starts, never read.
inline constexpr std::string_view kPowerup1 = "Powerup1";
inline constexpr std::string_view kPowerup2 = "Powerup2";
inline constexpr std::string_view kPowerup3 = "Powerup3";

// Pictures of a customisable ship (int, default 0; nothing in the game writes them).
inline constexpr std::string_view kBodyType = "bodyType";
inline constexpr std::string_view kWingType = "wingType";

// "Ship3Bought": int flag, ship `id` is owned.
inline std::string ShipBoughtKey(int id) {
  return "Ship" + std::to_string(id) + "Bought";
}
// "Ship3Cost": the coin price the paged ship picker reads; nothing writes it, so it reads 0.
inline std::string ShipCostKey(int id) {
  return "Ship" + std::to_string(id) + "Cost";
}
// "Ship3AttackDamage", "Ship3FireRate": old per-ship stats, only ever deleted.
inline std::string ShipAttackDamageKey(int id) {
  return "Ship" + std::to_string(id) + "AttackDamage";
}
inline std::string ShipFireRateKey(int id) {
  return "Ship" + std::to_string(id) + "FireRate";
}
// "Card_Nuke!_Level": upgrade level of a powerup card, int, 0 = not bought.
inline std::string CardLevelKey(std::string_view cardName) {
  std::string key = "Card_";
  key += cardName;
  key += "_Level";
  return key;
}

}  // namespace sv::profile_keys
