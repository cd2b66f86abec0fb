#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/enum_name.h"

namespace sv {

// How a stat's value reads in the shop: a factor ("x1.5") or a plain count ("3").
enum class CardStatType : int32_t {
  MULTIPLIER = 0,
  VALUE = 1,
};

inline constexpr std::array<EnumName<CardStatType>, 2> kCardStatTypeNames{{
    {"MULTIPLIER", CardStatType::MULTIPLIER},
    {"VALUE", CardStatType::VALUE},
}};

// The stat names the powerups look their numbers up by.
inline constexpr std::array<std::string_view, 8> kCardStatNames{
    "Fire-rate", "Damage", "Coins", "EXP", "Extra Life", "Ships", "Lives", "Fire-rate Level",
};

// The price of one level step, payable in either currency: two full prices, never a mix.
struct CardCost {
  int coinCost = 0;
  int gemCost = 0;
};

// One tunable number of a powerup, with one value per level (entry k is level k+1).
struct CardStat {
  std::string name;
  CardStatType type = CardStatType::MULTIPLIER;
  std::vector<float> levelStats;

  // The shop's text of the value at list position `_index`: "x1.5" for a factor, "3" for a
  // count, and "" past the end of the list.
  std::string GetStat(int _index) const;
};

// One powerup card of the catalogue. Its level lives in the profile under
// "Card_<name>_Level" and every query reads it afresh, so all copies of a card agree.
struct Card {
  int id = 0;  // the card's position in the catalogue
  std::string name;
  std::string icon;          // sprite shown in the shop, the popup and the in-run indicator
  std::string pickupSprite;  // sprite of the pickup that crosses the screen in a run
  std::string description;
  int unlockLevel = 0;               // the rank the player must have reached to buy it
  std::vector<CardCost> levelCosts;  // entry k: the price of going from level k to k+1
  std::vector<CardStat> stats;       // may be empty
  std::vector<int> levelDurations;   // entry k: seconds at level k+1; empty when untimed

  int MaxLevel() const { return static_cast<int>(levelCosts.size()); }
  int GetLevel() const;
  void SetLevel(int _newLevel) const;
  void Reset() const { SetLevel(0); }
  bool IsMaxRanked() const { return GetLevel() >= MaxLevel(); }
  bool IsUnlocked() const;
  // Unlocked and at level 1 or more: the only cards that cross the screen in a run.
  bool IsBought() const { return IsUnlocked() && GetLevel() > 0; }
  bool HasStats() const { return !stats.empty() || !levelDurations.empty(); }
  // The last stat named `_name`, or an empty stat when the card has none by that name.
  CardStat FindStat(std::string_view _name) const;
  // The stat's value at `level` (1-based); 0 when the card lacks it or the level is outside.
  float StatAt(std::string_view _name, int level) const;
  // Seconds the powerup lasts at `level` (1-based); 0 outside the list.
  float DurationAt(int level) const;

  int GetLevelUpCost_Coins() const;
  int GetLevelUpCost_Gems() const;
  // `coinsGranted` are coins the game adds to the wallet for this purchase alone (the shop
  // tutorial's first card); they are paid only together with the level.
  bool CanLevelUp_WithCoins(int coinsGranted = 0) const;
  bool CanLevelUp_WithGems() const;
  // Charges the wallet, then writes the next level; does nothing when the step is not allowed.
  void LevelUp_WithCoins(int coinsGranted = 0) const;
  void LevelUp_WithGems() const;

 private:
  // A later stat of the same name wins, as in the data's own order.
  const CardStat* LastStatNamed(std::string_view _name) const;
  bool CanLevelUp(std::string_view walletKey, int price, int granted = 0) const;
  void LevelUp(std::string_view walletKey, int price, int granted = 0) const;
};

}  // namespace sv
