#pragma once
#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "engine/data/enum_name.h"

namespace sv {

// The highest rank a player can reach.
inline constexpr int kMaxRank = 30;

// What one reward of a rank pays.
enum class RewardItemType : int32_t {
  COINS = 0,  // AmountRewarded coins
  GEMS = 1,   // AmountRewarded gems
  CARD = 2,   // pays nothing; the reward screen keeps what it showed last
};

inline constexpr std::array<EnumName<RewardItemType>, 3> kRewardItemTypeNames{{
    {"COINS", RewardItemType::COINS},
    {"GEMS", RewardItemType::GEMS},
    {"CARD", RewardItemType::CARD},
}};

struct RewardItem {
  RewardItemType ItemType = RewardItemType::COINS;
  int32_t AmountRewarded = 0;
};

// One rank the player can reach: its badge, the rewards it pays when reached, and the EXP the
// rank before it needs to be completed.
struct Rank {
  std::string icon;                 // badge sprite name
  std::vector<RewardItem> rewards;  // paid in this order
  int32_t expNeeded = 0;            // EXP from the start of the rank below to this one
};

}  // namespace sv
