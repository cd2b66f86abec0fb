#include "game/shop/purchase_log.h"

#include <utility>

namespace sv {

namespace {
// Main thread only, like everything the shop does.
std::vector<Purchase>& Log() {
  static std::vector<Purchase> purchases;
  return purchases;
}
}  // namespace

void PurchaseLog::Note(Purchase purchase) {
  Log().push_back(std::move(purchase));
}

std::vector<Purchase> PurchaseLog::Take() {
  return std::exchange(Log(), {});
}

}  // namespace sv
