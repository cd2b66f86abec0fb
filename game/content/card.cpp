#include "game/content/card.h"

#include <charconv>
#include <cstdint>

#include "engine/store/prefs.h"
#include "game/names/profile_keys.h"

namespace sv {

namespace keys = profile_keys;

namespace {

// The shortest decimal text that reads back as the same float: 3, 1.5, 0.25.
std::string ShortNumber(float value) {
  char buffer[32];
  auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
  if (ec != std::errc()) return "0";
  return std::string(buffer, end);
}

}  // namespace

std::string CardStat::GetStat(int _index) const {
  if (_index < 0 || _index >= static_cast<int>(levelStats.size())) return "";
  std::string number = ShortNumber(levelStats[static_cast<size_t>(_index)]);
  switch (type) {
    case CardStatType::VALUE:
      return number;
    case CardStatType::MULTIPLIER:
      return "x" + number;
  }
  return "";
}

int Card::GetLevel() const {
  return Prefs::GetInt(keys::CardLevelKey(name), 0);
}

void Card::SetLevel(int _newLevel) const {
  Prefs::SetInt(keys::CardLevelKey(name), _newLevel);
}

bool Card::IsUnlocked() const {
  return Prefs::GetInt(keys::kRank, 0) >= unlockLevel;
}

const CardStat* Card::LastStatNamed(std::string_view _name) const {
  const CardStat* found = nullptr;
  for (const CardStat& stat : stats) {
    if (stat.name == _name) found = &stat;
  }
  return found;
}

CardStat Card::FindStat(std::string_view _name) const {
  const CardStat* found = LastStatNamed(_name);
  return found ? *found : CardStat{};
}

float Card::StatAt(std::string_view _name, int level) const {
  const CardStat* found = LastStatNamed(_name);
  if (!found || level < 1 || level > static_cast<int>(found->levelStats.size())) return 0;
  return found->levelStats[static_cast<size_t>(level - 1)];
}

float Card::DurationAt(int level) const {
  if (level < 1 || level > static_cast<int>(levelDurations.size())) return 0;
  return static_cast<float>(levelDurations[static_cast<size_t>(level - 1)]);
}

int Card::GetLevelUpCost_Coins() const {
  int level = GetLevel();
  if (level < 0 || level >= MaxLevel()) return 0;
  return levelCosts[static_cast<size_t>(level)].coinCost;
}

int Card::GetLevelUpCost_Gems() const {
  int level = GetLevel();
  if (level < 0 || level >= MaxLevel()) return 0;
  return levelCosts[static_cast<size_t>(level)].gemCost;
}

bool Card::CanLevelUp(std::string_view walletKey, int price, int granted) const {
  int level = GetLevel();
  // A level below 0 can only come from a hand-edited profile; it buys nothing.
  if (level < 0 || level >= MaxLevel() || !IsUnlocked()) return false;
  if (granted < 0) return false;
  return Prefs::GetInt(walletKey, 0) + static_cast<int64_t>(granted) >= price;
}

void Card::LevelUp(std::string_view walletKey, int price, int granted) const {
  if (!CanLevelUp(walletKey, price, granted)) return;
  // The price and the level are written together: a game closed between the two would
  // otherwise keep the coins spent without the level bought.
  std::string levelKey = profile_keys::CardLevelKey(name);
  // Coins granted for it are part of the same write, so they are never kept without it.
  const IntWrite writes[] = {{walletKey, Prefs::GetInt(walletKey, 0) + granted - price},
                             {levelKey, GetLevel() + 1}};
  Prefs::SetInts(writes);
}

bool Card::CanLevelUp_WithCoins(int coinsGranted) const {
  return CanLevelUp(keys::kMoney, GetLevelUpCost_Coins(), coinsGranted);
}

bool Card::CanLevelUp_WithGems() const {
  return CanLevelUp(keys::kGems, GetLevelUpCost_Gems());
}

void Card::LevelUp_WithCoins(int coinsGranted) const {
  LevelUp(keys::kMoney, GetLevelUpCost_Coins(), coinsGranted);
}

void Card::LevelUp_WithGems() const {
  LevelUp(keys::kGems, GetLevelUpCost_Gems());
}

}  // namespace sv
