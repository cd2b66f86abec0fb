/*
 * Collects purchases in one list shared by all callers, passing coin and gem prices on to the
 * currency ledger as they are noted.
 */
#include "game/shop/purchase_log.h"

#include <utility>

#include "game/services/currency_ledger.h"

namespace sv {

namespace {
// Main thread only, like everything the shop does.
std::vector<Purchase>& Log() {
  static std::vector<Purchase> purchases;
  return purchases;
}
}  // namespace

void PurchaseLog::Note(Purchase purchase) {
  // The ledger lines read the purchase, so they must stay ahead of the move. A "money" purchase
  // matches neither.
  if (purchase.currency == "coins") CurrencyLedger::SpendCoins(purchase.price);
  if (purchase.currency == "gems") CurrencyLedger::SpendGems(GemSpending::Shop, purchase.price);
  Log().push_back(std::move(purchase));
}

std::vector<Purchase> PurchaseLog::Take() {
  return std::exchange(Log(), {});
}

}  // namespace sv
