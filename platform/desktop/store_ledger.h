#pragma once
#include <memory>
#include <string>
#include <vector>

#include "platform/sqlite/sqlite_handles.h"

namespace sv {

// The desktop store's own record of every purchase the player paid for, in a SQLite file of its
// own beside the profile. A purchase is written, and committed to the disk, the moment it is
// paid and before the game hears of it; it stays "paid" until the game says it has credited
// it, then it is "completed". So a game that dies in between finds the purchase still paid at
// its next start, and the store delivers it again. The file is locked while the store lives.
class StoreLedger {
 public:
  enum class State { Paid, Completed };
  struct Entry {
    std::string token;  // the purchase's token, unique
    std::string productId;
    State state = State::Paid;
  };

  // Opens (creating as needed) the ledger at `path`. A file that cannot be opened or written,
  // is in use, is not a database or fails its integrity check is left exactly as it is:
  // returns nullptr and sets `error` to one line naming the file and the cause.
  static std::unique_ptr<StoreLedger> Open(const std::string& path, std::string& error);

  ~StoreLedger();
  StoreLedger(const StoreLedger&) = delete;
  StoreLedger& operator=(const StoreLedger&) = delete;

  // Records a paid purchase, durably; false (logged) when the file took nothing.
  bool RecordPaid(const std::string& token, const std::string& productId);
  // Marks a paid purchase completed; false (logged) when the file took nothing or has no such
  // purchase.
  bool MarkCompleted(const std::string& token);
  // The purchases still paid and not completed, oldest first.
  std::vector<Entry> Uncompleted() const;
  // Every purchase, oldest first.
  std::vector<Entry> All() const;
  const std::string& Path() const { return path_; }

 private:
  StoreLedger(SqliteDb db, std::string path);
  std::vector<Entry> Select(const char* sql) const;

  SqliteDb db_;
  std::string path_;
};

// A new purchase token: 128 random bits from the system's source, in hexadecimal, so no
// token can be guessed or repeated.
std::string NewPurchaseToken();

}  // namespace sv
