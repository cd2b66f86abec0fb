// The rank table, data/ranks.json.
#include <set>

#include "fuzz/content_file_fuzz.h"
#include "game/content/rank_table_loader.h"

// Loads fuzzed bytes as the rank table and checks its size, the rise of EXP from rank to rank, the
// badges and the rewards.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sv;
  fuzz::FuzzDataFile(
      data, size, kRankTableFile, [](const JsonDocument& d) { return LoadRankTable(d); },
      [](const RankTable& table) {
        // The rank screen indexes the table by rank and fills the bar by each rank's EXP.
        fuzz::Expect(table.ranks.size() == static_cast<size_t>(kMaxRank), "not thirty ranks");
        // Begins with the starting badge, so no rank may reuse that one either.
        std::set<std::string> badges{table.startingBadge};
        // Starting from 0 makes the first rank need at least 1 EXP; needs of 10, 25, 25 fail at
        // the third.
        int previous = 0;
        for (const Rank& rank : table.ranks) {
          fuzz::Expect(rank.expNeeded > previous, "a rank needs no more EXP than the one below");
          previous = rank.expNeeded;
          fuzz::Expect(badges.insert(rank.icon).second, "two ranks share a badge");
          for (const RewardItem& r : rank.rewards)
            fuzz::Expect(r.AmountRewarded > 0 || r.ItemType == RewardItemType::CARD,
                         "a coin or gem reward of nothing");
        }
      });
  return 0;
}
