#pragma once
#include <array>
#include <optional>
#include <string>
#include <vector>

#include "apps/balance_report/run_line.h"

namespace sv::balance {

inline constexpr int kTopRank = 30;

// One bot player's session from a fresh profile: its run lines in order.
struct PlayerSession {
  std::string name;
  std::vector<RunLine> runs;
};

// When a player reached the economy's milestones, counted in runs played. A line lists what
// was bought since the line before, so a purchase on line i (from 0) came after i runs.
struct Milestones {
  std::optional<int> firstShopVisit;  // runs before the first purchase of any kind
  std::optional<int> firstCard;       // runs before the first card level bought
  std::optional<int> firstPaidShip;   // runs before the first ship bought for coins or gems
  // Runs played when each rank was first reached; rank 0 at the start.
  std::array<std::optional<int>, kTopRank + 1> runsToRank{};

  bool FirstCardInFirstShopVisit() const {
    return firstCard && firstShopVisit && *firstCard == *firstShopVisit;
  }
  // Runs it took to go from rank r - 1 to rank r, when both were reached.
  std::optional<int> RunsAtRank(int r) const;
};

Milestones MilestonesOf(const PlayerSession& session);

}  // namespace sv::balance
