#pragma once
#include <cstdint>
#include <string_view>

namespace sv {

// The two currencies of the wallet. Each keeps its balance under a profile key of its own.
enum class CurrencyType : int32_t { COIN = 0, GEM = 1 };

// "Money" for coins, "Gems" for gems.
std::string_view CurrencyKey(CurrencyType type);
// The stored balance; 0 when the profile has none.
int CurrencyBalance(CurrencyType type);
// The stored balance with `amount` added, held within the range of a whole number, for a
// caller that writes it together with other values.
int CurrencyBalanceAfter(CurrencyType type, int amount);
// Adds `amount` to the stored balance in one write: the moment a payment is earned.
void PayCurrency(CurrencyType type, int amount);

}  // namespace sv
