/*
 * Keeps purchases in one SQLite table, a row per token, whose state moves from 'paid' to
 * 'completed' and is not moved back by any statement here. Open makes all its checks before a
 * StoreLedger exists, so the other methods start from a writable file with the expected columns.
 * RecordPaid adds a row and MarkCompleted closes it; Uncompleted lists the rows still between
 * those two steps. Each call prepares its own statement, and SQLite failures are logged and show
 * as false or as a short or empty list.
 */
#include "platform/desktop/store_ledger.h"

#include <sys/random.h>

#include <ctime>
#include <filesystem>
#include <random>

#include "engine/core/log.h"

namespace sv {

namespace {

// How long a statement waits for another process's lock before it fails as busy.
constexpr int kBusyTimeoutMs = 2000;

// A paid purchase must outlive a crash and a power cut: every commit is synced.
constexpr const char* kSetup =
    "PRAGMA journal_mode=WAL; PRAGMA synchronous=FULL;"
    "CREATE TABLE IF NOT EXISTS purchases("
    "  token TEXT PRIMARY KEY, product TEXT NOT NULL,"
    "  state TEXT NOT NULL CHECK (state IN ('paid', 'completed')),"
    "  paid_at INTEGER NOT NULL, completed_at INTEGER);";

// Gives "ok" for a sound file, otherwise the first problem found or SQLite's own error, so the
// caller has to compare with "ok" alone. A file that is no database ends up here as an error too.
std::string IntegrityVerdict(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &raw, nullptr) != SQLITE_OK) {
    return SqliteError(db);
  }
  SqliteStatement check(raw);
  if (sqlite3_step(raw) != SQLITE_ROW) return SqliteError(db);
  const unsigned char* text = sqlite3_column_text(raw, 0);
  return text ? reinterpret_cast<const char*>(text) : "no verdict";
}

// Null when the SQL does not compile; the reason stays on the connection for SqliteError.
// Finalizing a null statement does nothing.
SqliteStatement Prepare(sqlite3* db, const char* sql) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) {
    sqlite3_finalize(raw);
    return nullptr;
  }
  return SqliteStatement(raw);
}

// SQLITE_TRANSIENT makes SQLite copy the text, so the string need not outlive the call. Parameters
// count from 1, while the columns in ColumnText count from 0.
void BindText(sqlite3_stmt* s, int index, const std::string& text) {
  sqlite3_bind_text(s, index, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
}

std::string ColumnText(sqlite3_stmt* s, int column) {
  const unsigned char* text = sqlite3_column_text(s, column);
  return text ? reinterpret_cast<const char*>(text) : "";
}

}  // namespace

std::unique_ptr<StoreLedger> StoreLedger::Open(const std::string& path, std::string& error) {
  std::error_code ec;
  std::filesystem::path file(path);
  // The error code is not looked at: if the folder is still missing, the open below fails and
  // reports it. A bare file name has no parent to create.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  // Owned before `rc` is checked, because SQLite can return a handle even when opening fails; it
  // carries the error text and must still be closed.
  SqliteDb db(raw);
  auto fail = [&](const std::string& why) -> std::unique_ptr<StoreLedger> {
    // Closing must not fold a journal into a file that failed its checks: it stays as it was.
    if (db) sqlite3_db_config(db.get(), SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    error = "the store's purchase ledger " + path + " cannot be used: " + why;
    return nullptr;
  };
  if (rc != SQLITE_OK) return fail(SqliteError(db.get()));
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  // SQLite quietly falls back to reading only when the file is write-protected, so a successful
  // open does not prove it can be written.
  if (sqlite3_db_readonly(db.get(), "main") == 1) return fail("the file may not be written");
  // One game at a time: a second copy finds the ledger in use instead of sharing purchases.
  if (sqlite3_exec(db.get(), "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) !=
      SQLITE_OK) {
    return fail(SqliteError(db.get()));
  }
  // Comes before kSetup, so a damaged file is refused before any table is created in it.
  if (std::string verdict = IntegrityVerdict(db.get()); verdict != "ok") return fail(verdict);
  // IF NOT EXISTS accepts whatever table already has this name, which is why the next step
  // compiles a query naming every column.
  if (sqlite3_exec(db.get(), kSetup, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail(SqliteError(db.get()));
  }
  // A table of the same name laid out otherwise is no ledger of ours.
  if (!Prepare(db.get(), "SELECT token, product, state, paid_at, completed_at FROM purchases")) {
    return fail("its purchases table is not the store's: " + SqliteError(db.get()));
  }
  // The constructor is private, so make_unique cannot reach it.
  return std::unique_ptr<StoreLedger>(new StoreLedger(std::move(db), path));
}

StoreLedger::StoreLedger(SqliteDb db, std::string path)
    : db_(std::move(db)), path_(std::move(path)) {}

StoreLedger::~StoreLedger() = default;

// The insert commits by itself, so true means the row is already on disk. A token that is already
// present breaks the primary key: the result is false and the old row stays.
bool StoreLedger::RecordPaid(const std::string& token, const std::string& productId) {
  SqliteStatement insert =
      Prepare(db_.get(),
              "INSERT INTO purchases(token, product, state, paid_at) VALUES (?1, ?2, 'paid', ?3)");
  if (insert) {
    BindText(insert.get(), 1, token);
    BindText(insert.get(), 2, productId);
    sqlite3_bind_int64(insert.get(), 3, static_cast<sqlite3_int64>(std::time(nullptr)));
    if (sqlite3_step(insert.get()) == SQLITE_DONE) return true;
  }
  Log::Error("store: the purchase of '" + productId + "' could not be recorded in " + path_ + ": " +
             SqliteError(db_.get()));
  return false;
}

bool StoreLedger::MarkCompleted(const std::string& token) {
  SqliteStatement update = Prepare(db_.get(),
                                   "UPDATE purchases SET state = 'completed', completed_at = ?2 "
                                   "WHERE token = ?1 AND state = 'paid'");
  if (update) {
    BindText(update.get(), 1, token);
    sqlite3_bind_int64(update.get(), 2, static_cast<sqlite3_int64>(std::time(nullptr)));
    if (sqlite3_step(update.get()) == SQLITE_DONE) {
      // An update that matches no row also ends in SQLITE_DONE, so the count decides. A second
      // call for the same token finds no 'paid' row, returns false and keeps the first completion
      // time.
      if (sqlite3_changes(db_.get()) == 1) return true;
      Log::Warning("store: no paid purchase " + token + " to complete in " + path_);
      return false;
    }
  }
  Log::Error("store: purchase " + token + " could not be marked completed in " + path_ + ": " +
             SqliteError(db_.get()) + "; it is delivered again at the next start");
  return false;
}

// Columns are read by position: `sql` must select token, product and state in that order.
std::vector<StoreLedger::Entry> StoreLedger::Select(const char* sql) const {
  std::vector<Entry> entries;
  SqliteStatement query = Prepare(db_.get(), sql);
  if (!query) {
    Log::Error("store: cannot read the ledger " + path_ + ": " + SqliteError(db_.get()));
    return entries;
  }
  int rc = SQLITE_ROW;
  while ((rc = sqlite3_step(query.get())) == SQLITE_ROW) {
    Entry entry;
    entry.token = ColumnText(query.get(), 0);
    entry.productId = ColumnText(query.get(), 1);
    entry.state = ColumnText(query.get(), 2) == "completed" ? State::Completed : State::Paid;
    entries.push_back(std::move(entry));
  }
  // Rows read before a failure are still returned; only the log tells a partial list from a whole
  // one.
  if (rc != SQLITE_DONE) {
    Log::Error("store: reading the ledger " + path_ + " failed: " + SqliteError(db_.get()));
  }
  return entries;
}

// Ordering by rowid keeps the order of insertion even for purchases made within the same second.
std::vector<StoreLedger::Entry> StoreLedger::Uncompleted() const {
  return Select("SELECT token, product, state FROM purchases WHERE state = 'paid' ORDER BY rowid");
}

std::vector<StoreLedger::Entry> StoreLedger::All() const {
  return Select("SELECT token, product, state FROM purchases ORDER BY rowid");
}

// Gives "dsk." and 32 hex digits, 36 characters in all. getrandom may deliver fewer bytes than
// asked, hence the loop; if it fails, all 16 bytes are drawn again from random_device.
std::string NewPurchaseToken() {
  unsigned char bytes[16];
  size_t got = 0;
  while (got < sizeof bytes) {
    ssize_t n = getrandom(bytes + got, sizeof bytes - got, 0);
    if (n <= 0) break;
    got += static_cast<size_t>(n);
  }
  if (got < sizeof bytes) {
    // The kernel's source is always there on a desktop; random_device reads the same one.
    std::random_device device;
    for (unsigned char& b : bytes) b = static_cast<unsigned char>(device());
  }
  static constexpr char kHex[] = "0123456789abcdef";
  std::string token = "dsk.";
  for (unsigned char b : bytes) {
    // High half first: the byte 0xA7 becomes "a7".
    token += kHex[b >> 4];
    token += kHex[b & 15];
  }
  return token;
}

}  // namespace sv
