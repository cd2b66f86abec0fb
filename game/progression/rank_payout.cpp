/*
 * Adds up what a climb over one or more ranks pays, without touching the wallet; the caller stores
 * the result. Each rank's rewards are read from the table and summed per currency.
 */
#include "game/progression/rank_payout.h"

#include <algorithm>
#include <cstdint>
#include <limits>
#include <string>

#include "engine/core/log.h"
#include "game/progression/rank_list.h"

namespace sv {

namespace {
// A damaged table cannot overflow the wallet: totals stop at the largest balance.
int Sum(int total, int amount) {
  // Widened before adding, since two large int values would overflow before the clamp could act.
  int64_t sum = int64_t{total} + amount;
  return static_cast<int>(
      std::clamp<int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}
}  // namespace

RankPayout RewardsOfRanks(const RankList* table, int fromRank, int toRank) {
  RankPayout payout;
  // The starting rank is excluded because it was reached earlier: going from 2 to 4 pays ranks 3
  // and 4, and equal ranks pay nothing.
  for (int rank = fromRank + 1; rank <= toRank; ++rank) {
    const Rank* entry = table ? table->EntryOf(rank) : nullptr;
    if (!entry) {
      Log::Error("RankupSystem: the rank table has no entry for rank " + std::to_string(rank) +
                 "; the rank pays nothing");
      continue;
    }
    for (const RewardItem& reward : entry->rewards) {
      switch (reward.ItemType) {
        case RewardItemType::COINS:
          payout.coins = Sum(payout.coins, reward.AmountRewarded);
          break;
        case RewardItemType::GEMS:
          payout.gems = Sum(payout.gems, reward.AmountRewarded);
          break;
        case RewardItemType::CARD:
          break;
      }
    }
  }
  return payout;
}

}  // namespace sv
