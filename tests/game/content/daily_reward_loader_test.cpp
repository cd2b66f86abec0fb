/*
 * Checks LoadDailyRewards on the shipped data and on small cycles built in memory. The
 * parameterised test takes a good cycle, lets one BadCase spoil it, dumps it to text and expects a
 * ContentError with the right file, field and wording. The last test also passes the game's
 * sprites, which turns on the check of icon names.
 */
#include "game/content/daily_reward_loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/data/content_error.h"
#include "game/content/game_content.h"

namespace sv {
namespace {

using nlohmann::json;

// Only a label for error messages in these tests: the loader gets its text from dump(), not from
// this path.
constexpr const char* kFile = "data/daily_rewards.json";

// Day 0 pays Money and day 1 pays Gems, so the pointers in the cases below can aim at either kind.
json ValidCycle() {
  return json{
      {"dailyRewards", json::array({{{"itemName", "Money"}, {"amount", 50}, {"icon", "coin_pile"}},
                                    {{"itemName", "Gems"}, {"amount", 5}, {"icon", "gem_icon"}}})}};
}

TEST(DailyRewardLoader, ShippedCycleIsAWeekRisingTowardItsLastDay) {
  GameContent content = GameContent::Load(ContentDir(STARVANE_SOURCE_DIR "/data"));
  const std::vector<DailyReward>& days = content.dailyRewards;
  ASSERT_EQ(days.size(), 7u);
  // Coins and gems rise separately. Days of 50 coins, 5 gems and 75 coins would pass, as 75 is
  // compared with 50. Starting from 0 also makes the first amount of each kind positive.
  int lastCoins = 0, lastGems = 0;
  for (const DailyReward& day : days) {
    EXPECT_NE(day.icon, nullptr) << day.itemName;
    // A reference, so the assignment at the end of the loop updates the total of the kind this day
    // pays.
    int& last = day.PaysGems() ? lastGems : lastCoins;
    EXPECT_GT(day.amount, last) << "each coin day pays more than the one before, gems too";
    last = day.amount;
  }
  EXPECT_TRUE(days.back().PaysGems()) << "the week ends on its biggest prize";
}

struct BadCase {
  // The name of the case, the change to a good cycle, and the field and words of the message.
  const char* name;
  // Works in place on a fresh cycle, so no case sees another's damage.
  std::function<void(json&)> spoil;
  const char* pointer;
  const char* expected;
};

class DailyRewardBadData : public ::testing::TestWithParam<BadCase> {};

TEST_P(DailyRewardBadData, NamesFileFieldAndExpectation) {
  const BadCase& c = GetParam();
  json data = ValidCycle();
  c.spoil(data);
  try {
    LoadDailyRewards(data.dump(), kFile);
    FAIL() << "loaded a cycle that should be refused";
  } catch (const ContentError& e) {
    std::string message = e.what();
    EXPECT_EQ(e.File(), kFile);
    EXPECT_EQ(e.Pointer(), c.pointer) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
  }
}

// The amounts sit around the allowed range of 1 to 1000000: 0 is just below it, and 4000000000
// would not even fit a 32-bit int. Fifteen days is one more than the limit of 14.
INSTANTIATE_TEST_SUITE_P(
    Cases, DailyRewardBadData,
    ::testing::Values(
        BadCase{"NoDays", [](json& d) { d["dailyRewards"] = json::array(); }, "/dailyRewards",
                "non-empty array"},
        BadCase{"FifteenDays",
                [](json& d) {
                  // Copied by value before the list is emptied, as a reference into the old array
                  // would dangle.
                  json day = d["dailyRewards"][0];
                  d["dailyRewards"] = json::array();
                  for (int i = 0; i < 15; ++i) d["dailyRewards"].push_back(day);
                },
                "/dailyRewards", "at most 14 days"},
        BadCase{"NotAList", [](json& d) { d["dailyRewards"] = "weekly"; }, "/dailyRewards",
                "array"},
        BadCase{"TypoInTheItem", [](json& d) { d["dailyRewards"][1]["itemName"] = "Gem"; },
                "/dailyRewards/1/itemName", "\"Money\" or \"Gems\""},
        BadCase{"NothingPaid", [](json& d) { d["dailyRewards"][0]["amount"] = 0; },
                "/dailyRewards/0/amount", "from 1 to 1000000, found 0"},
        BadCase{"Negative", [](json& d) { d["dailyRewards"][0]["amount"] = -50; },
                "/dailyRewards/0/amount", "found -50"},
        BadCase{"Huge", [](json& d) { d["dailyRewards"][0]["amount"] = 4000000000LL; },
                "/dailyRewards/0/amount", "1000000"},
        BadCase{"Fraction", [](json& d) { d["dailyRewards"][0]["amount"] = 2.5; },
                "/dailyRewards/0/amount", "whole number"},
        BadCase{"NoIcon", [](json& d) { d["dailyRewards"][0].erase("icon"); },
                "/dailyRewards/0/icon", "missing"},
        BadCase{"UnknownField", [](json& d) { d["dailyRewards"][0]["bonus"] = 1; },
                "/dailyRewards/0/bonus", "unknown field"},
        BadCase{"UnknownTopField", [](json& d) { d["days"] = 7; }, "/days", "unknown field"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(DailyRewardLoader, AnIconMustBeASpriteOfTheGame) {
  GameContent content = GameContent::Load(ContentDir(STARVANE_SOURCE_DIR "/data"));
  json data = ValidCycle();
  // Day 0 keeps coin_pile, which must be a real sprite, or the error would point at
  // /dailyRewards/0/icon instead.
  data["dailyRewards"][1]["icon"] = "gem_icon_missing";
  try {
    LoadDailyRewards(data.dump(), kFile, content.sprites.get());
    FAIL() << "loaded a cycle with a missing picture";
  } catch (const ContentError& e) {
    EXPECT_EQ(e.Pointer(), "/dailyRewards/1/icon") << e.what();
  }
}

}  // namespace
}  // namespace sv
