#include "platform/sqlite/sqlite_profile_store.h"

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <utility>

#include "engine/core/log.h"
#include "platform/sqlite/damaged_profile.h"

namespace sv {
namespace {

constexpr std::string_view kInt = "int";
constexpr std::string_view kFloat = "float";
constexpr std::string_view kString = "string";

constexpr int kBusyTimeoutMs = 500;

// Small pages for a small profile: a write appends one 1 KiB frame to the journal. The page size
// applies to a new file only; an existing one keeps its own.
constexpr const char* kSetup =
    "PRAGMA page_size=1024; PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
    "CREATE TABLE IF NOT EXISTS profile("
    "key TEXT PRIMARY KEY NOT NULL, type TEXT NOT NULL, value) WITHOUT ROWID;"
    "CREATE TABLE IF NOT EXISTS credited_transactions("
    "id TEXT PRIMARY KEY NOT NULL) WITHOUT ROWID;";

void BindText(sqlite3_stmt* statement, int index, std::string_view text) {
  sqlite3_bind_text(statement, index, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
}

std::string ColumnText(sqlite3_stmt* statement, int column) {
  const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(statement, column));
  return text ? std::string(text, sqlite3_column_bytes(statement, column)) : std::string();
}

std::string OneLine(std::string text) {
  for (char& c : text) {
    if (c == '\n' || c == '\r') c = ';';
  }
  return text;
}

// PRAGMA integrity_check's first complaint, or empty when the file is sound.
std::string IntegrityProblem(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &raw, nullptr) != SQLITE_OK) {
    return SqliteError(db);
  }
  SqliteStatement check(raw);
  if (sqlite3_step(raw) != SQLITE_ROW) return SqliteError(db);
  std::string verdict = ColumnText(raw, 0);
  if (verdict == "ok") return {};
  constexpr std::string_view kPrefix = "*** in database main ***\n";
  if (verdict.starts_with(kPrefix)) verdict.erase(0, kPrefix.size());
  return "integrity check failed: " + OneLine(verdict);
}

// The profile's tables: their columns in order, the first one being the primary key alone.
struct TableLayout {
  std::string_view name;
  std::string_view columns;
};
constexpr TableLayout kLayout[] = {
    {"profile", "key,type,value"},
    {"credited_transactions", "id"},
};

bool HasColumns(sqlite3* db, const TableLayout& table) {
  std::string sql = "PRAGMA table_info(" + std::string(table.name) + ")";
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, sql.c_str(), -1, &raw, nullptr) != SQLITE_OK) return false;
  SqliteStatement info(raw);
  std::string columns;
  std::string keys;
  while (sqlite3_step(raw) == SQLITE_ROW) {
    std::string name = ColumnText(raw, 1);
    columns += (columns.empty() ? "" : ",") + name;
    if (sqlite3_column_int(raw, 5) != 0) keys += (keys.empty() ? "" : ",") + name;
  }
  return columns == table.columns && keys == table.columns.substr(0, table.columns.find(','));
}

// Why the file's tables are not a profile's, or empty when they are (or there are none yet).
// Checked before anything is created, so a foreign database is left as it was found.
std::string LayoutProblem(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  const char* sql =
      "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%'";
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return SqliteError(db);
  SqliteStatement tables(raw);
  int rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    std::string name = ColumnText(raw, 0);
    const TableLayout* known = nullptr;
    for (const TableLayout& table : kLayout) {
      if (table.name == name) known = &table;
    }
    if (!known) return "holds a table \"" + name + "\" that is no part of a profile";
    if (!HasColumns(db, *known)) return "table \"" + name + "\" has unexpected columns";
  }
  return rc == SQLITE_DONE ? std::string() : SqliteError(db);
}

bool Busy(int rc) {
  int primary = rc & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

}  // namespace

struct SqliteProfileStore::Attempt {
  std::unique_ptr<SqliteProfileStore> store;
  std::string reason;  // why the file could not be used
  bool busy = false;   // another program holds the file: it is not damaged
};

SqliteProfileStore::Attempt SqliteProfileStore::TryOpen(const std::string& path) {
  Attempt attempt;
  sqlite3* raw = nullptr;
  int rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  SqliteDb db(raw);
  sqlite3* current = raw;  // the connection whose last error explains a failure
  auto fail = [&](std::string reason) {
    attempt.busy = Busy(sqlite3_extended_errcode(current));
    // Closing must not fold a suspect journal into the file that is about to be moved aside.
    if (current) sqlite3_db_config(current, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    attempt.reason = std::move(reason);
    return std::move(attempt);
  };
  if (rc != SQLITE_OK) return fail(SqliteError(db.get()));
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  // The game is the file's only user while it runs: holding the lock for the whole session
  // spares every write its lock calls and the shared-memory index (a second copy of the game
  // finds the file in use). It must be set before the first read to take effect in WAL mode.
  if (sqlite3_exec(db.get(), "PRAGMA locking_mode=EXCLUSIVE", nullptr, nullptr, nullptr) !=
      SQLITE_OK) {
    return fail(SqliteError(db.get()));
  }
  // Checks come before anything is written, so a file that fails them is moved aside as it was.
  // The first read of the header is where a file that is not a database shows.
  if (std::string problem = IntegrityProblem(db.get()); !problem.empty()) return fail(problem);
  if (std::string problem = LayoutProblem(db.get()); !problem.empty()) return fail(problem);
  if (sqlite3_exec(db.get(), kSetup, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return fail(SqliteError(db.get()));
  }
  std::unique_ptr<SqliteProfileStore> store(new SqliteProfileStore(std::move(db), path));
  if (!store->Prepare()) return fail(SqliteError(current));
  attempt.store = std::move(store);
  return attempt;
}

std::unique_ptr<SqliteProfileStore> SqliteProfileStore::Open(const std::string& path) {
  std::error_code error;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, error);

  Attempt first = TryOpen(path);
  if (first.store) return std::move(first.store);

  auto inMemory = [&](const std::string& why) {
    Log::Error("Profile file " + path + " " + why + "; progress is kept in memory only and " +
               "will not be saved this session");
    Attempt memory = TryOpen(kMemoryPath);
    return std::move(memory.store);
  };
  if (first.busy) return inMemory("is in use by another program (" + first.reason + ")");

  std::string aside = MoveProfileAside(path, error);
  if (error) {
    return inMemory("is unusable (" + first.reason + ") and could not be moved aside (" +
                    error.message() + ")");
  }
  Attempt fresh = TryOpen(path);
  if (!fresh.store) {
    return inMemory("is unusable (" + first.reason + "); a fresh profile could not be created (" +
                    fresh.reason + ")");
  }
  std::string where = aside.empty() ? "" : "; moved it aside to " + aside;
  Log::Warning("Profile file " + path + " cannot be used (" + first.reason + ")" + where +
               " and started a fresh profile");
  return std::move(fresh.store);
}

SqliteProfileStore::SqliteProfileStore(SqliteDb db, std::string path)
    : db_(std::move(db)), path_(std::move(path)) {}

// Statements are finalized (members) before the connection closes (declared first).
SqliteProfileStore::~SqliteProfileStore() = default;

bool SqliteProfileStore::Prepare() {
  auto prepare = [&](SqliteStatement& into, const char* sql) {
    sqlite3_stmt* raw = nullptr;
    int rc = sqlite3_prepare_v3(db_.get(), sql, -1, SQLITE_PREPARE_PERSISTENT, &raw, nullptr);
    into.reset(raw);
    return rc == SQLITE_OK;
  };
  return prepare(select_, "SELECT type, value FROM profile WHERE key = ?1") &&
         prepare(upsert_,
                 "INSERT INTO profile(key, type, value) VALUES(?1, ?2, ?3) "
                 "ON CONFLICT(key) DO UPDATE SET type = excluded.type, value = excluded.value") &&
         prepare(delete_, "DELETE FROM profile WHERE key = ?1") &&
         prepare(findCredit_, "SELECT 1 FROM credited_transactions WHERE id = ?1") &&
         prepare(insertCredit_, "INSERT INTO credited_transactions(id) VALUES(?1)");
}

bool SqliteProfileStore::Step(sqlite3_stmt* statement, std::string_view what,
                              std::string_view key) {
  int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) return true;
  std::string line = "Profile ";
  line.append(what).append(" of \"").append(key).append("\" in ").append(path_);
  line.append(" failed: ").append(SqliteError(db_.get()));
  Log::Error(line);
  return false;
}

bool SqliteProfileStore::Exec(const char* sql) {
  if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  Log::Error("Profile " + path_ + ": \"" + sql + "\" failed: " + SqliteError(db_.get()));
  return false;
}

template <class Take>
SqliteProfileStore::Lookup SqliteProfileStore::Read(std::string_view key, std::string_view type,
                                                    Take&& take) {
  sqlite3_stmt* statement = select_.get();
  StatementUse use(statement);
  BindText(statement, 1, key);
  if (!Step(statement, "read", key)) return Lookup::Failed;
  if (sqlite3_data_count(statement) == 0) return Lookup::Missing;
  if (ColumnText(statement, 0) != type) return Lookup::Missing;
  if (sqlite3_column_type(statement, 1) == SQLITE_NULL) return Lookup::Missing;
  take(statement);
  return Lookup::Found;
}

template <class Bind>
bool SqliteProfileStore::Write(std::string_view key, std::string_view type, Bind&& bindValue) {
  sqlite3_stmt* statement = upsert_.get();
  StatementUse use(statement);
  BindText(statement, 1, key);
  BindText(statement, 2, type);
  bindValue(statement);
  return Step(statement, "write", key);
}

const SqliteProfileStore::Row* SqliteProfileStore::Find(std::string_view key) {
  if (auto it = rows_.find(key); it != rows_.end()) return &it->second;
  sqlite3_stmt* statement = select_.get();
  StatementUse use(statement);
  BindText(statement, 1, key);
  if (!Step(statement, "read", key)) return nullptr;
  Row row;
  if (sqlite3_data_count(statement) > 0) {
    std::string type = ColumnText(statement, 0);
    row.null = sqlite3_column_type(statement, 1) == SQLITE_NULL;
    if (type == kInt) {
      row.kind = Row::Kind::Int;
      row.intValue = sqlite3_column_int(statement, 1);
    } else if (type == kFloat) {
      row.kind = Row::Kind::Float;
      row.floatValue = sqlite3_column_double(statement, 1);
    } else if (type == kString) {
      row.kind = Row::Kind::String;
      row.stringValue = ColumnText(statement, 1);
    } else {
      row.kind = Row::Kind::Other;
    }
  }
  return &rows_.emplace(std::string(key), std::move(row)).first->second;
}

bool SqliteProfileStore::Holds(std::string_view key, const Row& row) const {
  auto it = rows_.find(key);
  if (it == rows_.end()) return false;
  const Row& known = it->second;
  if (known.kind != row.kind || known.null || row.null) return false;
  switch (row.kind) {
    case Row::Kind::Int:
      return known.intValue == row.intValue;
    case Row::Kind::Float:
      // Bit for bit: 0 and -0 are different values to keep.
      return std::bit_cast<uint64_t>(known.floatValue) == std::bit_cast<uint64_t>(row.floatValue);
    case Row::Kind::String:
      return known.stringValue == row.stringValue;
    default:
      return false;
  }
}

void SqliteProfileStore::Wrote(std::string_view key, Row row, bool ok) {
  if (ok) {
    rows_.insert_or_assign(std::string(key), std::move(row));
  } else if (auto it = rows_.find(key); it != rows_.end()) {
    // Whatever the file holds now is read again next time.
    rows_.erase(it);
  }
}

int SqliteProfileStore::GetInt(std::string_view key, int defaultValue) {
  const Row* row = Find(key);
  return row && row->kind == Row::Kind::Int && !row->null ? row->intValue : defaultValue;
}

bool SqliteProfileStore::WriteInt(std::string_view key, int value) {
  return Write(key, kInt, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

void SqliteProfileStore::SetInt(std::string_view key, int value) {
  Row row;
  row.kind = Row::Kind::Int;
  row.intValue = value;
  if (Holds(key, row)) return;
  Wrote(key, std::move(row), WriteInt(key, value));
}

float SqliteProfileStore::GetFloat(std::string_view key, float defaultValue) {
  const Row* row = Find(key);
  return row && row->kind == Row::Kind::Float && !row->null ? static_cast<float>(row->floatValue)
                                                            : defaultValue;
}

// A NaN is stored by SQLite as NULL and so reads back as the reader's default.
void SqliteProfileStore::SetFloat(std::string_view key, float value) {
  Row row;
  row.kind = Row::Kind::Float;
  row.floatValue = value;
  row.null = std::isnan(value);
  if (Holds(key, row)) return;
  Wrote(key, std::move(row),
        Write(key, kFloat, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, value); }));
}

std::string SqliteProfileStore::GetString(std::string_view key, std::string_view defaultValue) {
  const Row* row = Find(key);
  if (row && row->kind == Row::Kind::String && !row->null) return row->stringValue;
  return std::string(defaultValue);
}

void SqliteProfileStore::SetString(std::string_view key, std::string_view value) {
  Row row;
  row.kind = Row::Kind::String;
  row.stringValue = value;
  if (Holds(key, row)) return;
  Wrote(key, std::move(row), Write(key, kString, [&](sqlite3_stmt* s) { BindText(s, 3, value); }));
}

bool SqliteProfileStore::HasKey(std::string_view key) {
  const Row* row = Find(key);
  return row && row->kind != Row::Kind::Absent;
}

void SqliteProfileStore::DeleteKey(std::string_view key) {
  sqlite3_stmt* statement = delete_.get();
  StatementUse use(statement);
  BindText(statement, 1, key);
  Wrote(key, Row{}, Step(statement, "delete", key));
}

bool SqliteProfileStore::SetInts(std::span<const IntWrite> values) {
  if (!Exec("BEGIN IMMEDIATE")) return false;
  bool ok = true;
  for (const auto& [key, value] : values) {
    if (!WriteInt(key, value)) {
      ok = false;
      break;
    }
  }
  if (!ok || !Exec("COMMIT")) {
    Exec("ROLLBACK");
    ok = false;
  }
  for (const auto& [key, value] : values) {
    Row row;
    row.kind = Row::Kind::Int;
    row.intValue = value;
    // Committed: the values are known. Rolled back: what the file holds is read again.
    Wrote(key, std::move(row), ok);
  }
  return ok;
}

CreditResult SqliteProfileStore::CreditOnce(std::string_view transactionId, std::string_view key,
                                            int amount) {
  // A paid credit must survive a power cut too, not only a crash: sync this transaction.
  if (!Exec("PRAGMA synchronous=FULL")) return CreditResult::Failed;
  if (!Exec("BEGIN IMMEDIATE")) {
    Exec("PRAGMA synchronous=NORMAL");
    return CreditResult::Failed;
  }
  CreditResult result = CreditInTransaction(transactionId, key, amount);
  if (result != CreditResult::Credited || !Exec("COMMIT")) {
    Exec("ROLLBACK");
    if (result == CreditResult::Credited) result = CreditResult::Failed;
  }
  Exec("PRAGMA synchronous=NORMAL");
  // Committed or rolled back: the file says which.
  if (auto it = rows_.find(key); it != rows_.end()) rows_.erase(it);
  return result;
}

CreditResult SqliteProfileStore::CreditInTransaction(std::string_view transactionId,
                                                     std::string_view key, int amount) {
  {
    sqlite3_stmt* statement = findCredit_.get();
    StatementUse use(statement);
    BindText(statement, 1, transactionId);
    if (!Step(statement, "credit check", transactionId)) return CreditResult::Failed;
    if (sqlite3_data_count(statement) > 0) return CreditResult::AlreadyCredited;
  }
  int current = 0;
  auto take = [&](sqlite3_stmt* s) { current = sqlite3_column_int(s, 1); };
  if (Read(key, kInt, take) == Lookup::Failed) return CreditResult::Failed;
  std::int64_t total = std::int64_t{current} + amount;
  if (total < std::numeric_limits<int>::min() || total > std::numeric_limits<int>::max()) {
    Log::Error("Profile credit of \"" + std::string(key) + "\" refused: the total " +
               std::to_string(total) + " does not fit");
    return CreditResult::Failed;
  }
  if (!WriteInt(key, static_cast<int>(total))) return CreditResult::Failed;
  sqlite3_stmt* statement = insertCredit_.get();
  StatementUse use(statement);
  BindText(statement, 1, transactionId);
  return Step(statement, "credit record", transactionId) ? CreditResult::Credited
                                                         : CreditResult::Failed;
}

}  // namespace sv
