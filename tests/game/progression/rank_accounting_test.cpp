/*
 * Checks how SpendExp splits a run's EXP into rank progress and leftover units. Fixed cases pin
 * exact results, and a sweep compares it with a plain loop that spends one unit at a time. Both
 * sides use the same EXP-per-rank function, so only the fixed numbers would notice a change in
 * that function.
 */
#include "game/progression/rank_accounting.h"

#include <gtest/gtest.h>

#include "game/progression/rank_list.h"

namespace sv {
namespace {

RankGain Spend(int rank, int exp, int units) {
  return SpendExp({rank, exp}, units, RankList::kMaxRank, RankList::DefaultExpToNextRank);
}

// One unit at a time, exactly as the rule reads, to hold the stepped version to it.
RankGain SpendUnitByUnit(int rank, int exp, int units) {
  while (units > 0 && rank < RankList::kMaxRank) {
    --units;
    // The unit being spent counts towards the need, and progress already past it is dropped rather
    // than carried over: at rank 0 with 80 of 50, one unit gives rank 1 with 0.
    if (exp + 1 >= RankList::DefaultExpToNextRank(rank)) {
      ++rank;
      exp = 0;
    } else {
      ++exp;
    }
  }
  // The top rank holds no progress, so exp is reported as 0 there whatever was passed in.
  return {{rank, rank >= RankList::kMaxRank ? 0 : exp}, units};
}

struct AccountingCase {
  const char* name;
  int rank, exp, units;
  int expectRank, expectExp, expectCoins;
};

class RankAccounting : public ::testing::TestWithParam<AccountingCase> {};

TEST_P(RankAccounting, StoresTheRankAndProgressAndPaysTheRest) {
  const AccountingCase& c = GetParam();
  RankGain gain = Spend(c.rank, c.exp, c.units);
  EXPECT_EQ(gain.reached, (RankProgress{c.expectRank, c.expectExp}));
  EXPECT_EQ(gain.unitsLeft, c.expectCoins);
  RankGain slow = SpendUnitByUnit(c.rank, c.exp, c.units);
  EXPECT_EQ(gain.reached, slow.reached);
  EXPECT_EQ(gain.unitsLeft, slow.unitsLeft);
}

// In TwoRanksWithNinetyLeft, 10 units finish the first rank from 40 of 50, 300 finish the second,
// and 90 remain as progress. The huge run still fits a 32-bit int, and the slow loop stays quick
// because it stops at the top after 110250 units.
INSTANTIATE_TEST_SUITE_P(
    Cases, RankAccounting,
    ::testing::Values(
        AccountingCase{"FirstRankFromFifty", 0, 0, 50, 1, 0, 0},
        AccountingCase{"FortyNineFallsShort", 0, 0, 49, 0, 49, 0},
        AccountingCase{"TwoRanksWithNinetyLeft", 0, 40, 400, 2, 90, 0},
        AccountingCase{"LastRankPaysTheOverflow", 29, 7299, 10, 30, 0, 9},
        AccountingCase{"AtTheTopEverythingIsCoins", 30, 0, 500, 30, 0, 500},
        AccountingCase{"NothingGainedChangesNothing", 4, 123, 0, 4, 123, 0},
        AccountingCase{"ZeroToTheTopExactly", 0, 0, 110250, 30, 0, 0},
        AccountingCase{"ZeroToTheTopPlusOne", 0, 0, 110251, 30, 0, 1},
        AccountingCase{"OneShortOfTheTop", 0, 0, 110249, 29, 7299, 0},
        // A progress at or past the need (an old profile) completes the rank with one unit.
        AccountingCase{"ProgressPastTheNeed", 0, 80, 1, 1, 0, 0},
        AccountingCase{"HugeRunStopsAtTheTop", 0, 0, 2000000000, 30, 0, 2000000000 - 110250}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RankAccountingSweep, SteppedSpendingMatchesUnitByUnitEverywhere) {
  for (int rank : {0, 1, 2, 7, 15, 28, 29}) {
    for (int exp : {0, 1, 49, 299, 1000}) {
      // The unit counts fall just below, on and just above 50 and 300, the needs of the first two
      // ranks, while 40000 crosses many ranks in one call.
      for (int units : {0, 1, 2, 49, 50, 51, 299, 300, 301, 551, 5000, 40000}) {
        RankGain fast = Spend(rank, exp, units);
        RankGain slow = SpendUnitByUnit(rank, exp, units);
        ASSERT_EQ(fast.reached, slow.reached) << rank << " " << exp << " " << units;
        ASSERT_EQ(fast.unitsLeft, slow.unitsLeft) << rank << " " << exp << " " << units;
      }
    }
  }
}

}  // namespace
}  // namespace sv
