#pragma once

namespace sv {

class RankList;

// The coins and gems that reaching ranks pays, as the rank table lists them.
struct RankPayout {
  int coins = 0;
  int gems = 0;
  bool operator==(const RankPayout&) const = default;
};

// The rewards of every rank above `fromRank` up to `toRank`: coin rewards to coins, gem rewards to
// gems, card rewards pay nothing. A rank the table does not hold pays nothing (logged).
RankPayout RewardsOfRanks(const RankList* table, int fromRank, int toRank);

}  // namespace sv
