/*
 * Keeps the wallet balances in Prefs, one key per currency, and makes a payment by reading the
 * balance, adding and writing it back.
 */
#include "game/presentation/currency_type.h"

#include <algorithm>
#include <limits>

#include "engine/store/prefs.h"
#include "game/names/profile_keys.h"

namespace sv {

std::string_view CurrencyKey(CurrencyType type) {
  return type == CurrencyType::GEM ? profile_keys::kGems : profile_keys::kMoney;
}

int CurrencyBalance(CurrencyType type) {
  return Prefs::GetInt(CurrencyKey(type), 0);
}

int CurrencyBalanceAfter(CurrencyType type, int amount) {
  // The sum is taken in 64 bits, so 2147483647 plus 1 is clamped to 2147483647 instead of
  // overflowing.
  int64_t total = int64_t{CurrencyBalance(type)} + amount;
  return static_cast<int>(
      std::clamp<int64_t>(total, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

void PayCurrency(CurrencyType type, int amount) {
  if (amount == 0) return;
  Prefs::SetInt(CurrencyKey(type), CurrencyBalanceAfter(type, amount));
}

}  // namespace sv
