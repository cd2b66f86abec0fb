/*
 * Builds a table of profile values for testing a progress reset, and moves them in and out of a
 * store. `FilledProfile` makes the entries, `Fill` writes their starting values, and after the
 * reset `Read` fetches each one for comparison with `afterReset`. The type held in `before` picks
 * the store's accessor in both directions.
 */
#pragma once
#include <string>
#include <variant>
#include <vector>

#include "engine/store/profile_store.h"
#include "game/content/game_content.h"
#include "game/names/profile_keys.h"

namespace sv::testing {

// A profile with every kind of progress and setting filled in, and what the progress reset
// leaves of each value.
struct ProfileEntry {
  using Value = std::variant<int, float, std::string>;
  std::string key;
  Value before;
  // Must hold the same type as `before`: variants of different types are never equal, so a float
  // needs 0.0f here, not 0.
  Value afterReset;
};

inline std::vector<ProfileEntry> FilledProfile(const GameContent& content) {
  namespace keys = profile_keys;
  auto k = [](std::string_view key) { return std::string(key); };
  const std::string date = "12/20/2026";
  std::vector<ProfileEntry> entries = {
      {k(keys::kTutorialPassedGameplay), 1, 0},
      {k(keys::kTutorialPassedShop), 1, 0},
      {k(keys::kTutorialPassedPowerups), 1, 0},
      {k(keys::kMoney), 4321, 0},
      {k(keys::kGems), 77, 0},
      {k(keys::kHighscore), 1234.5f, 0.0f},
      {k(keys::kCurrentEXP), 40, 0},
      {k(keys::kRank), 12, 0},
      {k(keys::kCurrentShipSelected), 3, 0},
      {keys::ShipBoughtKey(0), 1, 1},
      {keys::ShipBoughtKey(8), 1, 1},
      {k(keys::kSFXMuted), 1, 1},
      {k(keys::kMusicMuted), 1, 1},
      {k(keys::kCanVibrate), 0, 0},
      {k(keys::kNotificationsOn), 0, 0},
      {k(keys::kRewardDayNumber), 4, 4},
      {k(keys::kLastRewardDate), date, date},
  };
  // Ships 1 to 7 are lost in the reset, while 0 and 8, listed above, stay bought.
  for (int id = 1; id <= 7; ++id) entries.push_back({keys::ShipBoughtKey(id), 1, 0});
  for (const Card& card : content.cards) entries.push_back({keys::CardLevelKey(card.name), 2, 0});
  return entries;
}

inline void Fill(ProfileStore& store, const std::vector<ProfileEntry>& entries) {
  for (const ProfileEntry& e : entries) {
    // `get_if` gives null for the types not held, so one setter runs for each entry.
    if (const int* i = std::get_if<int>(&e.before)) store.SetInt(e.key, *i);
    if (const float* f = std::get_if<float>(&e.before)) store.SetFloat(e.key, *f);
    if (const auto* s = std::get_if<std::string>(&e.before)) store.SetString(e.key, *s);
  }
}

// The value of an entry's key as the store holds it, in the entry's type.
inline ProfileEntry::Value Read(ProfileStore& store, const ProfileEntry& e) {
  // The fallbacks match no expected value, so a key that is absent cannot pass for one reset to 0.
  if (std::holds_alternative<int>(e.before)) return store.GetInt(e.key, -1);
  if (std::holds_alternative<float>(e.before)) return store.GetFloat(e.key, -1);
  return store.GetString(e.key, "(missing)");
}

}  // namespace sv::testing
