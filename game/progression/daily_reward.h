#pragma once
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/core/handle.h"

namespace sv {

class DailyRewardItemUI;
struct Sprite;

// What one day of the daily reward cycle pays.
struct DailyReward {
  // The item name of a gem reward; "Money" and any other name pay coins.
  static constexpr std::string_view kGems = "Gems";
  static constexpr std::string_view kMoney = "Money";

  std::string itemName;
  int32_t amount = 0;             // units paid, twice this after a video
  const Sprite* icon = nullptr;   // the tile's picture
  Ref<DailyRewardItemUI> itemUI;  // the tile showing this day; may be unset

  bool PaysGems() const { return itemName == kGems; }
};

}  // namespace sv
