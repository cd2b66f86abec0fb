/*
 * Keeps one tally for the whole process: the earning, dropping and spending calls add to it, and
 * Take empties it. Amounts of zero or less are ignored, so a total never falls.
 */
#include "game/services/currency_ledger.h"

#include <utility>

namespace sv {

namespace {
CurrencyTally& Tally() {
  static CurrencyTally tally;
  return tally;
}

template <typename Array, typename Index>
void Add(Array& counts, Index index, long long amount) {
  // A negative index turns into a huge size_t, so the one comparison below rejects both ends;
  // `Count` equals the size and is rejected too.
  auto i = static_cast<size_t>(index);
  // An index from outside the enumeration (a cast gone wrong) is not counted anywhere.
  if (i < counts.size() && amount > 0) counts[i] += amount;
}
}  // namespace

void CurrencyLedger::EarnCoins(CoinSource source, long long amount) {
  Add(Tally().coinsFrom, source, amount);
}

void CurrencyLedger::DropCoinOrbs(CoinSource source, long long count) {
  Add(Tally().coinOrbsDropped, source, count);
}

void CurrencyLedger::EarnGems(GemSource source, long long amount) {
  Add(Tally().gemsFrom, source, amount);
}

void CurrencyLedger::SpendCoins(long long amount) {
  if (amount > 0) Tally().coinsSpent += amount;
}

void CurrencyLedger::SpendGems(GemSpending on, long long amount) {
  Add(Tally().gemsSpent, on, amount);
}

CurrencyTally CurrencyLedger::Take() {
  return std::exchange(Tally(), {});
}

}  // namespace sv
