#pragma once
#include <string>
#include <string_view>
#include <vector>

#include "engine/data/json_document.h"
#include "game/content/content_dir.h"
#include "game/progression/daily_reward.h"

namespace sv {

class SpriteCatalogue;

inline constexpr const char* kDailyRewardsFile = "daily_rewards.json";
// The longest cycle the calendar popup lays out.
inline constexpr int kMaxDailyRewardDays = 14;
// The most one day pays (twice this after a video).
inline constexpr int kMaxDailyRewardAmount = 1'000'000;

// Reads { "dailyRewards": [ { "itemName": "Money" or "Gems", "amount": ..., "icon": ... } ] },
// day 1 first: 1 to kMaxDailyRewardDays days, each paying 1 to kMaxDailyRewardAmount coins or
// gems. Throws ContentError on the first fault. Given the catalogue, every icon must be a sprite
// and is looked up; without one (a loader run on its own) icons stay unset.
std::vector<DailyReward> LoadDailyRewards(const JsonDocument& document,
                                          const SpriteCatalogue* sprites = nullptr);
std::vector<DailyReward> LoadDailyRewards(std::string_view text, const std::string& fileName,
                                          const SpriteCatalogue* sprites = nullptr);
std::vector<DailyReward> LoadDailyRewards(const ContentDir& dir,
                                          const SpriteCatalogue* sprites = nullptr);

}  // namespace sv
