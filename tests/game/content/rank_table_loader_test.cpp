/*
 * Checks the loader of the rank table, first on a generated table of 30 ranks and then on the
 * shipped one. ValidTable() makes a document that keeps every rule, and LoadText() parses and
 * loads it from text. Each BadCase breaks the document in one place, and the test compares the
 * file, pointer and wording of the ContentError. The shipped table is also held to rules of game
 * balance that the bad cases do not cover.
 */
#include "game/content/rank_table_loader.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>

namespace sv {
namespace {

using nlohmann::json;

constexpr const char* kFile = "data/ranks.json";

// Rank r sits at index r - 1 and needs 250 * (r - 1) + 50 EXP: 50 for rank 1, 1050 for rank 5,
// 7300 for rank 30. The need therefore always rises, and no badge repeats or equals the starting
// rank_0. The cases below rely on these numbers.
json ValidTable() {
  json ranks = json::array();
  for (int r = 1; r <= 30; ++r) {
    ranks.push_back(
        {{"rank", r},
         {"icon", "rank_" + std::to_string(r)},
         {"expNeeded", 250 * (r - 1) + 50},
         {"rewards", json::array({{{"ItemType", "COINS"}, {"AmountRewarded", 10 * r}}})}});
  }
  return json{{"startingBadge", "rank_0"}, {"ranks", ranks}};
}

RankTable LoadText(const std::string& text) {
  return LoadRankTable(JsonDocument::Parse(kFile, text));
}

TEST(RankTableLoader, ReadsBadgesNeedsAndRewardsInOrder) {
  json data = ValidTable();
  // Index 4 is rank 5. A card may have an amount of 0, while coins need at least 1.
  data["ranks"][4]["rewards"] = json::array({{{"ItemType", "COINS"}, {"AmountRewarded", 100}},
                                             {{"ItemType", "GEMS"}, {"AmountRewarded", 5}},
                                             {{"ItemType", "CARD"}, {"AmountRewarded", 0}}});
  // A rank without rewards is valid, as long as the list itself is there.
  data["ranks"][7]["rewards"] = json::array();
  RankTable table = LoadText(data.dump());
  EXPECT_EQ(table.startingBadge, "rank_0");
  ASSERT_EQ(table.ranks.size(), 30u);
  const Rank& five = table.ranks[4];
  EXPECT_EQ(five.icon, "rank_5");
  EXPECT_EQ(five.expNeeded, 1050);
  ASSERT_EQ(five.rewards.size(), 3u);
  EXPECT_EQ(five.rewards[0].ItemType, RewardItemType::COINS);
  EXPECT_EQ(five.rewards[0].AmountRewarded, 100);
  EXPECT_EQ(five.rewards[1].ItemType, RewardItemType::GEMS);
  EXPECT_EQ(five.rewards[1].AmountRewarded, 5);
  EXPECT_EQ(five.rewards[2].ItemType, RewardItemType::CARD);
  EXPECT_TRUE(table.ranks[7].rewards.empty());
}

struct BadCase {
  const char* name;
  std::function<void(json&)> spoil;
  const char* pointer;   // the field the message must name
  const char* expected;  // what the message must say
};

class RankTableBadData : public ::testing::TestWithParam<BadCase> {};

TEST_P(RankTableBadData, NamesFileFieldAndExpectation) {
  const BadCase& c = GetParam();
  json data = ValidTable();
  c.spoil(data);
  try {
    LoadText(data.dump());
    FAIL() << "loaded a rank table that should be refused";
  } catch (const ContentError& e) {
    std::string message = e.what();
    EXPECT_EQ(e.File(), kFile);
    EXPECT_EQ(e.Pointer(), c.pointer) << message;
    EXPECT_NE(message.find(c.expected), std::string::npos) << message;
    // The message has to stay on one line.
    EXPECT_EQ(message.find('\n'), std::string::npos) << message;
  }
}

// The numbers follow from ValidTable(). Index 10 is rank 11, which normally needs 2550; 2000 is
// less than the 2300 of rank 10, so the message quotes 2300. Index 1 set to 50 only equals rank 1,
// which is refused too, as the rise must be strict. Index 6 given rank_6 clashes with index 5, and
// the starting badge counts as used as well.
INSTANTIATE_TEST_SUITE_P(
    Cases, RankTableBadData,
    ::testing::Values(
        BadCase{"TwentyNineRanks", [](json& d) { d["ranks"].erase(29); }, "/ranks",
                "expected an array of exactly 30 ranks (ranks 1 to 30), found 29"},
        BadCase{"ThirtyOneRanks", [](json& d) { d["ranks"].push_back(d["ranks"][29]); }, "/ranks",
                "found 31"},
        BadCase{"RankOutOfOrder", [](json& d) { d["ranks"][3]["rank"] = 5; }, "/ranks/3/rank",
                "expected 4 (entry k of the list is rank k+1), found 5"},
        BadCase{"ExpFallsBack", [](json& d) { d["ranks"][10]["expNeeded"] = 2000; },
                "/ranks/10/expNeeded",
                "expected more than 2300 (each rank needs more EXP than the one below it)"},
        BadCase{"ExpStandsStill", [](json& d) { d["ranks"][1]["expNeeded"] = 50; },
                "/ranks/1/expNeeded", "expected more than 50"},
        BadCase{"ZeroExp", [](json& d) { d["ranks"][0]["expNeeded"] = 0; }, "/ranks/0/expNeeded",
                "expected a whole number >= 1, found 0"},
        BadCase{"UnknownRewardType",
                [](json& d) { d["ranks"][2]["rewards"][0]["ItemType"] = "SHIP"; },
                "/ranks/2/rewards/0/ItemType", "expected one of COINS, GEMS, CARD, found \"SHIP\""},
        BadCase{"ZeroCoins", [](json& d) { d["ranks"][2]["rewards"][0]["AmountRewarded"] = 0; },
                "/ranks/2/rewards/0/AmountRewarded", "expected a whole number >= 1, found 0"},
        BadCase{"NegativeCardAmount",
                [](json& d) {
                  // The type is changed to CARD because its lower limit is 0, so -1 is the first
                  // amount refused.
                  d["ranks"][2]["rewards"][0] = {{"ItemType", "CARD"}, {"AmountRewarded", -1}};
                },
                "/ranks/2/rewards/0/AmountRewarded", "expected a whole number >= 0, found -1"},
        BadCase{"BadgeUsedTwice", [](json& d) { d["ranks"][6]["icon"] = "rank_6"; },
                "/ranks/6/icon", "expected a badge no other rank uses"},
        BadCase{"StartingBadgeReused", [](json& d) { d["ranks"][0]["icon"] = "rank_0"; },
                "/ranks/0/icon", "expected a badge no other rank uses"},
        BadCase{"NoStartingBadge", [](json& d) { d.erase("startingBadge"); }, "/startingBadge",
                "missing"},
        BadCase{"MisspeltRewardField",
                [](json& d) {
                  // AmountRewarded is now absent as well, but the unknown field is what has to be
                  // reported, since it shows the misspelling.
                  d["ranks"][0]["rewards"][0] = {{"ItemType", "COINS"}, {"Amount", 5}};
                },
                "/ranks/0/rewards/0/Amount", "unknown field"}),
    [](const ::testing::TestParamInfo<BadCase>& info) { return std::string(info.param.name); });

TEST(RankTableLoader, ShippedTableFitsTheShopAndTheRankRule) {
  RankTable table = LoadRankTable(ContentDir(STARVANE_SOURCE_DIR "/data"));
  // Stops the test here if the count is wrong, as the loop below indexes 30 entries.
  ASSERT_EQ(table.ranks.size(), 30u);
  EXPECT_EQ(table.startingBadge, "rank_0");
  int totalExp = 0;
  int previousCoins = 0;
  for (int k = 0; k < 30; ++k) {
    const Rank& rank = table.ranks[static_cast<size_t>(k)];
    SCOPED_TRACE("rank " + std::to_string(k + 1));
    // k counts from 0, so rank 1 needs 50 and rank 30 needs 250 * 29 + 50 = 7300.
    EXPECT_EQ(rank.expNeeded, 250 * k + 50) << "rank r needs 250·r + 50 EXP to complete";
    totalExp += rank.expNeeded;
    EXPECT_EQ(rank.icon, "rank_" + std::to_string(k + 1));
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(STARVANE_SOURCE_DIR) /
                                        "assets/ui/badges" / (rank.icon + ".svg")));
    // Both checks end the test on failure, because the lines after them read rewards[0] and take
    // it for coins.
    ASSERT_FALSE(rank.rewards.empty());
    ASSERT_EQ(rank.rewards[0].ItemType, RewardItemType::COINS) << "every rank pays coins first";
    // previousCoins starts at 0 and then holds the amount of the rank below, so the coins must
    // rise at every step.
    EXPECT_GT(rank.rewards[0].AmountRewarded, previousCoins) << "each rank pays more coins";
    previousCoins = rank.rewards[0].AmountRewarded;
    for (const RewardItem& reward : rank.rewards) {
      if (reward.ItemType == RewardItemType::GEMS) {
        EXPECT_LE(reward.AmountRewarded, 50) << "no rank pays a ship's worth of gems";
      }
    }
  }
  // The numbers 0 to 29 add up to 435, and 250 * 435 + 30 * 50 = 110250.
  EXPECT_EQ(totalExp, 110250);
  // After the loop previousCoins is what rank 30 pays, so it must be under 6000.
  EXPECT_LT(previousCoins, 60000 / 10) << "the top rank pays well under the dearest ship";
}

}  // namespace
}  // namespace sv
