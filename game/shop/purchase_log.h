#pragma once
#include <string>
#include <vector>

namespace sv {

// One thing the player bought in the shop.
struct Purchase {
  std::string item;      // "Ship 2", "Card Rapid Fire", "Gems 25"
  int level = 0;         // the card level reached; 0 for ships and gem packs
  std::string currency;  // "coins", "gems" or "money" (a gem pack paid at the store)
  int price = 0;         // in that currency; 0 for a gem pack
};

// What was bought since the last report, kept for the session's run lines. The shop notes a
// purchase once its profile write has gone through; the report takes them out.
class PurchaseLog {
 public:
  static void Note(Purchase purchase);
  // Every purchase noted since the last call, oldest first; the log is empty afterwards.
  static std::vector<Purchase> Take();
};

}  // namespace sv
