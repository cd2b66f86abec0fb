#pragma once
#include <functional>

namespace sv {

// Where a player stands: the rank and the EXP gathered inside it.
struct RankProgress {
  int rank = 0;
  int exp = 0;
  bool operator==(const RankProgress&) const = default;
};

// The outcome of spending a run's EXP on the rank.
struct RankGain {
  RankProgress reached;
  int unitsLeft = 0;  // EXP beyond the highest rank, paid as coins
};

// The EXP that completes rank r and reaches r + 1.
using ExpToNextRank = std::function<int(int rank)>;

// Spends `units` of EXP one unit at a time from `start`: a unit that brings the progress up to
// the rank's need completes the rank and the progress starts again from 0 (that unit does not
// carry over). Stops at `maxRank`; the progress stored there is 0 and what is left over is
// returned. Works in whole steps per rank, so a huge amount costs no more than a small one.
RankGain SpendExp(RankProgress start, int units, int maxRank, const ExpToNextRank& expToNextRank);

}  // namespace sv
