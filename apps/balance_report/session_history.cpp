/*
 * Walks a session's runs in order and notes how many runs had been played when each milestone
 * first came.
 */
#include "apps/balance_report/session_history.h"

#include <algorithm>

namespace sv::balance {

std::optional<int> Milestones::RunsAtRank(int r) const {
  // Rank 0 is excluded because it has no rank before it to subtract.
  if (r < 1 || r > kTopRank) return std::nullopt;
  const auto& before = runsToRank[static_cast<size_t>(r - 1)];
  const auto& at = runsToRank[static_cast<size_t>(r)];
  if (!before || !at) return std::nullopt;
  return *at - *before;
}

Milestones MilestonesOf(const PlayerSession& session) {
  Milestones m;
  m.runsToRank[0] = 0;
  for (size_t i = 0; i < session.runs.size(); ++i) {
    const RunLine& line = session.runs[i];
    const int runsBefore = static_cast<int>(i);
    for (const BoughtItem& b : line.purchases) {
      // Only an empty field is filled, so the earliest purchase wins.
      if (!m.firstShopVisit) m.firstShopVisit = runsBefore;
      if (!m.firstCard && b.item.starts_with("Card ")) m.firstCard = runsBefore;
      if (!m.firstPaidShip && b.item.starts_with("Ship ") && b.price > 0) {
        m.firstPaidShip = runsBefore;
      }
    }
    // The rank the line gives was stored at the end of run i + 1.
    const int reached = static_cast<int>(std::clamp<long long>(line.rank, 0, kTopRank));
    // A line may jump several ranks: rank 3 on the first line sets ranks 1 to 3 to 1, so
    // RunsAtRank(2) gives 0.
    for (int r = 1; r <= reached; ++r) {
      auto& when = m.runsToRank[static_cast<size_t>(r)];
      if (!when) when = runsBefore + 1;
    }
  }
  return m;
}

}  // namespace sv::balance
