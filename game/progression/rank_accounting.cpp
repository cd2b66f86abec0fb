#include "game/progression/rank_accounting.h"

#include <algorithm>
#include <cstdint>

namespace sv {

RankGain SpendExp(RankProgress start, int units, int maxRank, const ExpToNextRank& expToNextRank) {
  int rank = start.rank;
  int64_t exp = start.exp;
  int64_t left = std::max(units, 0);
  while (left > 0 && rank < maxRank) {
    // The unit that lifts exp + 1 to the need completes the rank; at least one unit always does.
    int64_t toComplete = std::max<int64_t>(1, static_cast<int64_t>(expToNextRank(rank)) - exp);
    if (left >= toComplete) {
      left -= toComplete;
      ++rank;
      exp = 0;
    } else {
      exp += left;
      left = 0;
    }
  }
  RankGain gain;
  gain.reached.rank = rank;
  gain.reached.exp = rank >= maxRank ? 0 : static_cast<int>(exp);
  gain.unitsLeft = static_cast<int>(left);
  return gain;
}

}  // namespace sv
