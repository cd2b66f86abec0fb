// The daily reward cycle, data/daily_rewards.json.
#include "fuzz/content_file_fuzz.h"
#include "game/content/daily_reward_loader.h"

// Loads fuzzed bytes as the daily reward cycle and checks the length of the accepted cycle, then
// each day's amount, currency and picture. Input refused with a ContentError never reaches the
// checks.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sv;
  fuzz::FuzzDataFile(
      data, size, kDailyRewardsFile,
      [](const JsonDocument& d) { return LoadDailyRewards(d, &fuzz::GameSprites()); },
      [](const std::vector<DailyReward>& days) {
        // The popup indexes the cycle by the stored step and lays out every day.
        fuzz::Expect(!days.empty() && days.size() <= static_cast<size_t>(kMaxDailyRewardDays),
                     "a cycle the calendar cannot lay out");
        for (const DailyReward& day : days) {
          // Both ends are allowed: 1 and kMaxDailyRewardAmount pass, 0 fails.
          fuzz::Expect(day.amount >= 1 && day.amount <= kMaxDailyRewardAmount,
                       "a day paying nothing or beyond the bound");
          fuzz::Expect(day.itemName == DailyReward::kMoney || day.itemName == DailyReward::kGems,
                       "a day of neither currency");
          // The icon is a pointer, so a null one is caught here.
          fuzz::Expect(day.icon != nullptr, "a day without its picture");
        }
      });
  return 0;
}
