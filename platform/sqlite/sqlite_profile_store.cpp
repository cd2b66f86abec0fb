#include "platform/sqlite/sqlite_profile_store.h"

#include <unistd.h>

#include <algorithm>
#include <bit>
#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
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

// What went wrong in an opening check: nothing (empty reason), a file whose content is not a
// sound profile (`damaged`), or a failure to run the check at all (the connection says why).
struct Problem {
  std::string reason;
  bool damaged = false;
};

// The connection's last error, with the system's word on it where SQLite's alone says little.
std::string Reason(sqlite3* db) {
  if (!db) return SqliteError(db);
  std::string reason = SqliteError(db);
  int rc = sqlite3_extended_errcode(db);
  if (rc == SQLITE_READONLY_DIRECTORY) return "its folder cannot be written (" + reason + ")";
  int primary = rc & 0xff;
  int system = sqlite3_system_errno(db);
  if (system != 0 && (primary == SQLITE_CANTOPEN || primary == SQLITE_IOERR)) {
    reason.append(": ").append(std::strerror(system));
  }
  return reason;
}

// PRAGMA integrity_check's first complaint, or no problem when the file is sound.
Problem IntegrityProblem(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db, "PRAGMA integrity_check(1)", -1, &raw, nullptr) != SQLITE_OK) {
    return {Reason(db)};
  }
  SqliteStatement check(raw);
  if (sqlite3_step(raw) != SQLITE_ROW) return {Reason(db)};
  std::string verdict = ColumnText(raw, 0);
  if (verdict == "ok") return {};
  constexpr std::string_view kPrefix = "*** in database main ***\n";
  if (verdict.starts_with(kPrefix)) verdict.erase(0, kPrefix.size());
  return {"integrity check failed: " + OneLine(verdict), true};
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

// Why the file's tables are not a profile's, or no problem when they are (or there are none
// yet). Checked before anything is created, so a foreign database is left as it was found.
Problem LayoutProblem(sqlite3* db) {
  sqlite3_stmt* raw = nullptr;
  const char* sql =
      "SELECT name FROM sqlite_schema WHERE type = 'table' AND name NOT LIKE 'sqlite%'";
  if (sqlite3_prepare_v2(db, sql, -1, &raw, nullptr) != SQLITE_OK) return {Reason(db)};
  SqliteStatement tables(raw);
  int rc;
  while ((rc = sqlite3_step(raw)) == SQLITE_ROW) {
    std::string name = ColumnText(raw, 0);
    const TableLayout* known = nullptr;
    for (const TableLayout& table : kLayout) {
      if (table.name == name) known = &table;
    }
    if (!known) return {"holds a table \"" + name + "\" that is no part of a profile", true};
    if (!HasColumns(db, *known)) return {"table \"" + name + "\" has unexpected columns", true};
  }
  return rc == SQLITE_DONE ? Problem{} : Problem{Reason(db)};
}

// Why a profile file could not be used, as far as what to do with it goes.
enum class Trouble {
  Damaged,  // its content is not a sound profile: it is moved aside
  InUse,    // another program holds it
  Access,   // the game may not write it, or not read it either: it is read or left alone
  Storage,  // the disk failed or is full: the file is left alone
};

// Only a file whose content SQLite rejects is damaged, or a folder where the file should be.
// Everything else (permissions, a full or failing disk) says nothing about the file.
Trouble Classify(sqlite3* db) {
  if (!db) return Trouble::Storage;
  int system = sqlite3_system_errno(db);
  switch (sqlite3_extended_errcode(db) & 0xff) {
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
      return Trouble::InUse;
    case SQLITE_CORRUPT:
    case SQLITE_NOTADB:
      return Trouble::Damaged;
    case SQLITE_CANTOPEN:
      return system == EISDIR ? Trouble::Damaged : Trouble::Access;
    case SQLITE_READONLY:
    case SQLITE_PERM:
    case SQLITE_AUTH:
      return Trouble::Access;
    default:
      return system == EACCES || system == EPERM || system == EROFS ? Trouble::Access
                                                                    : Trouble::Storage;
  }
}

// Why a file SQLite opened read-only cannot be written.
std::string ReadOnlyReason(const std::string& path) {
  if (access(path.c_str(), W_OK) != 0) return std::string("not writable: ") + std::strerror(errno);
  return "opened read-only";
}

// A path as a "file:" URI, for opening with URI parameters.
std::string FileUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string uri = "file:";
  for (unsigned char c : path) {
    bool plain = (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9');
    if (plain || c == '/' || c == '-' || c == '_' || c == '.' || c == '~') {
      uri.push_back(static_cast<char>(c));
    } else {
      uri.append({'%', kHex[c >> 4], kHex[c & 15]});
    }
  }
  return uri;
}

bool NonEmptyFile(const std::string& path) {
  std::error_code error;
  return std::filesystem::file_size(path, error) > 0 && !error;
}

int ClampToInt(std::int64_t value) {
  return static_cast<int>(std::clamp<std::int64_t>(value, std::numeric_limits<int>::min(),
                                                   std::numeric_limits<int>::max()));
}

}  // namespace

struct SqliteProfileStore::Attempt {
  std::unique_ptr<SqliteProfileStore> store;
  std::string reason;  // why the file could not be used
  Trouble trouble = Trouble::Storage;
};

SqliteProfileStore::Attempt SqliteProfileStore::TryOpen(const std::string& path, Mode mode,
                                                        const SqliteProfileOptions& options) {
  Attempt attempt;
  sqlite3* raw = nullptr;
  int rc = SQLITE_OK;
  if (mode == Mode::Write) {
    rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
  } else if (mode == Mode::Read) {
    rc = sqlite3_open_v2(path.c_str(), &raw, SQLITE_OPEN_READONLY, nullptr);
  } else {
    // Nothing at all is written, not even the journal's index, so it works in a folder the
    // game may not write; a journal beside the file is not read.
    rc = sqlite3_open_v2((FileUri(path) + "?immutable=1").c_str(), &raw,
                         SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, nullptr);
  }
  SqliteDb db(raw);
  sqlite3* current = raw;  // the connection whose last error explains a failure
  auto fail = [&](std::string reason, Trouble trouble) {
    // Closing must not fold a suspect journal into the file that is about to be moved aside.
    if (current) sqlite3_db_config(current, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, 1, nullptr);
    attempt.reason = std::move(reason);
    attempt.trouble = trouble;
    return std::move(attempt);
  };
  auto failed = [&] { return fail(Reason(current), Classify(current)); };
  if (rc != SQLITE_OK) return failed();
  sqlite3_extended_result_codes(db.get(), 1);
  sqlite3_busy_timeout(db.get(), kBusyTimeoutMs);
  // A file the game may not write opens read-only without a word: it is no profile to write to.
  if (mode == Mode::Write && sqlite3_db_readonly(db.get(), "main") == 1) {
    return fail(ReadOnlyReason(path), Trouble::Access);
  }
  // The game is the file's only user while it runs: holding the lock for the whole session
  // spares every write its lock calls and the shared-memory index (a second copy of the game
  // finds the file in use). It must be set before the first read to take effect in WAL mode.
  // A reader takes no such lock: it cannot hold a write lock on a file it may only read.
  if (mode == Mode::Write && sqlite3_exec(db.get(), "PRAGMA locking_mode=EXCLUSIVE", nullptr,
                                          nullptr, nullptr) != SQLITE_OK) {
    return failed();
  }
  // Checks come before anything is written, so a file that fails them is moved aside as it was.
  // The first read of the header is where a file that is not a database shows.
  for (auto check : {IntegrityProblem, LayoutProblem}) {
    Problem problem = check(db.get());
    if (problem.reason.empty()) continue;
    return fail(problem.reason, problem.damaged ? Trouble::Damaged : Classify(current));
  }
  if (mode == Mode::Write &&
      sqlite3_exec(db.get(), kSetup, nullptr, nullptr, nullptr) != SQLITE_OK) {
    return failed();
  }
  std::unique_ptr<SqliteProfileStore> store(new SqliteProfileStore(std::move(db), path, options));
  if (!store->Prepare()) return failed();
  store->readOnly_ = mode != Mode::Write;
  attempt.store = std::move(store);
  return attempt;
}

SqliteProfileStore::Attempt SqliteProfileStore::TryOpenForReading(
    const std::string& path, const SqliteProfileOptions& options) {
  // A journal left by a crash holds the last writes: read through it where SQLite may.
  if (NonEmptyFile(path + "-wal")) {
    Attempt reader = TryOpen(path, Mode::Read, options);
    if (reader.store) return reader;
  }
  return TryOpen(path, Mode::Immutable, options);
}

std::unique_ptr<SqliteProfileStore> SqliteProfileStore::Open(const std::string& path,
                                                             SqliteProfileOptions options) {
  std::error_code ignored;
  std::filesystem::path parent = std::filesystem::path(path).parent_path();
  if (!parent.empty()) std::filesystem::create_directories(parent, ignored);

  Attempt first = TryOpen(path, Mode::Write, options);
  if (first.store) return std::move(first.store);

  auto inMemory = [&](const std::string& why) {
    Log::Error("Profile file " + path + " " + why + "; progress is kept in memory only and " +
               "will not be saved this session");
    Attempt memory = TryOpen(kMemoryPath, Mode::Write, options);
    return std::move(memory.store);
  };
  if (first.trouble == Trouble::InUse) {
    return inMemory("is in use by another program (" + first.reason + ")");
  }
  if (first.trouble != Trouble::Damaged) {
    // Out of reach, not damaged: the file stays as it is for a session that may write it.
    Attempt reader = TryOpenForReading(path, options);
    if (!reader.store) return inMemory("cannot be opened (" + first.reason + ")");
    Log::Error("Profile file " + path + " cannot be written (" + first.reason +
               "); the game reads it, but progress made this session will not be saved");
    return std::move(reader.store);
  }

  std::string error;
  std::string aside = MoveProfileAside(path, error);
  if (!error.empty()) {
    return inMemory("is unusable (" + first.reason + ") and could not be moved aside (" + error +
                    ")");
  }
  Attempt fresh = TryOpen(path, Mode::Write, options);
  if (!fresh.store) {
    return inMemory("is unusable (" + first.reason + "); a fresh profile could not be created (" +
                    fresh.reason + ")");
  }
  std::string where = aside.empty() ? "" : "; moved it aside to " + aside;
  Log::Warning("Profile file " + path + " cannot be used (" + first.reason + ")" + where +
               " and started a fresh profile");
  return std::move(fresh.store);
}

SqliteProfileStore::SqliteProfileStore(SqliteDb db, std::string path, SqliteProfileOptions options)
    : db_(std::move(db)), path_(std::move(path)), options_(std::move(options)) {}

// Statements are finalized (members) before the connection closes (declared first).
SqliteProfileStore::~SqliteProfileStore() {
  if (staged_.empty() || readOnly_) return;
  size_t waiting = staged_.size();
  if (!WriteStaged(true)) {
    Log::Error("Profile file " + path_ + " closed with " + std::to_string(waiting) +
               " values of this session unsaved: the file did not take them");
  }
}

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

void SqliteProfileStore::Failed(std::string_view what, std::string_view key, bool writing) {
  int kind = sqlite3_extended_errcode(db_.get()) & 0xff;
  if (std::find(loggedFailures_.begin(), loggedFailures_.end(), kind) != loggedFailures_.end()) {
    return;
  }
  loggedFailures_.push_back(kind);
  std::string line = "Profile ";
  line.append(what).append(" of \"").append(key).append("\" in ").append(path_);
  line.append(" failed: ").append(Reason(db_.get()));
  if (writing) {
    line.append("; values not yet written are kept for this session and tried again every ")
        .append(std::to_string(options_.retryInterval.count()))
        .append(" ms");
  }
  line.append(" (further failures of this kind are not logged until writes work again)");
  Log::Error(line);
}

bool SqliteProfileStore::Step(sqlite3_stmt* statement, std::string_view what,
                              std::string_view key) {
  int rc = sqlite3_step(statement);
  if (rc == SQLITE_ROW || rc == SQLITE_DONE) return true;
  Failed(what, key, statement != select_.get() && statement != findCredit_.get());
  return false;
}

bool SqliteProfileStore::Exec(const char* sql) {
  if (sqlite3_exec(db_.get(), sql, nullptr, nullptr, nullptr) == SQLITE_OK) return true;
  Failed("statement", sql, true);
  return false;
}

std::chrono::steady_clock::time_point SqliteProfileStore::Now() const {
  return options_.clock ? options_.clock() : std::chrono::steady_clock::now();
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

std::vector<SqliteProfileStore::Entry> SqliteProfileStore::Entries() {
  std::vector<std::string> keys;
  sqlite3_stmt* raw = nullptr;
  if (sqlite3_prepare_v2(db_.get(), "SELECT key FROM profile ORDER BY key", -1, &raw, nullptr) ==
      SQLITE_OK) {
    SqliteStatement statement(raw);
    while (sqlite3_step(raw) == SQLITE_ROW) keys.push_back(ColumnText(raw, 0));
  }
  // Values written this session and not yet taken by the file are known here too.
  for (const auto& [key, row] : rows_) {
    if (row.kind != Row::Kind::Absent && std::find(keys.begin(), keys.end(), key) == keys.end())
      keys.push_back(key);
  }
  std::sort(keys.begin(), keys.end());
  std::vector<Entry> entries;
  for (const std::string& key : keys) {
    const Row* row = Find(key);
    if (!row || row->null) continue;
    char buffer[32];
    switch (row->kind) {
      case Row::Kind::Int:
        entries.push_back({std::string(kInt), key, std::to_string(row->intValue)});
        break;
      case Row::Kind::Float: {
        auto [end, ec] =
            std::to_chars(buffer, buffer + sizeof buffer, static_cast<float>(row->floatValue));
        if (ec == std::errc())
          entries.push_back({std::string(kFloat), key, std::string(buffer, end)});
        break;
      }
      case Row::Kind::String:
        entries.push_back({std::string(kString), key, row->stringValue});
        break;
      case Row::Kind::Absent:
      case Row::Kind::Other:
        break;
    }
  }
  return entries;
}

const SqliteProfileStore::Row* SqliteProfileStore::Find(std::string_view key) {
  if (!staged_.empty()) WriteStaged();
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
      std::int64_t stored = sqlite3_column_int64(statement, 1);
      row.intValue = ClampToInt(stored);
      row.clamped = row.intValue != stored;
      if (row.clamped) {
        Log::Warning("Profile value of \"" + std::string(key) + "\" in " + path_ + " is " +
                     std::to_string(stored) + ", beyond what the game counts in; it reads " +
                     std::to_string(row.intValue));
      }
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
  if (known.kind != row.kind || known.null || row.null || known.clamped) return false;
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
  if (!ok) return Stage(key, std::move(row));
  row.staged = false;
  if (auto it = rows_.find(key); it != rows_.end()) {
    it->second = std::move(row);
  } else {
    rows_.emplace(std::string(key), std::move(row));
  }
}

void SqliteProfileStore::Stage(std::string_view key, Row row) {
  row.staged = true;
  auto it = rows_.find(key);
  if (it == rows_.end()) it = rows_.emplace(std::string(key), Row{}).first;
  // A key staged again keeps its one place on the list.
  bool listed =
      !staged_.empty() && std::find(staged_.begin(), staged_.end(), &*it) != staged_.end();
  it->second = std::move(row);
  if (!listed) staged_.push_back(&*it);
}

bool SqliteProfileStore::WriteRow(const std::string& key, const Row& row) {
  switch (row.kind) {
    case Row::Kind::Int:
      return WriteInt(key, row.intValue);
    case Row::Kind::Float:
      return Write(key, kFloat,
                   [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 3, row.floatValue); });
    case Row::Kind::String:
      return Write(key, kString, [&](sqlite3_stmt* s) { BindText(s, 3, row.stringValue); });
    case Row::Kind::Absent: {
      sqlite3_stmt* statement = delete_.get();
      StatementUse use(statement);
      BindText(statement, 1, key);
      return Step(statement, "delete", key);
    }
    default:
      return true;  // never staged: the game writes only the three types
  }
}

bool SqliteProfileStore::WriteStaged(bool now) {
  if (staged_.empty()) return true;
  if (readOnly_) return false;
  if (failing_ && !now && Now() < nextTry_) return false;
  const bool together = staged_.size() > 1;
  bool ok = !together || Exec("BEGIN IMMEDIATE");
  for (size_t i = 0; ok && i < staged_.size(); ++i) {
    if (staged_[i]->second.staged) ok = WriteRow(staged_[i]->first, staged_[i]->second);
  }
  if (together && ok) ok = Exec("COMMIT");
  // A failed write may have ended the transaction already.
  if (together && !ok && !sqlite3_get_autocommit(db_.get())) {
    sqlite3_exec(db_.get(), "ROLLBACK", nullptr, nullptr, nullptr);
  }
  if (!ok) {
    failing_ = true;
    nextTry_ = Now() + options_.retryInterval;
    return false;
  }
  for (Rows::value_type* entry : staged_) entry->second.staged = false;
  const size_t written = staged_.size();
  staged_.clear();
  if (failing_) {
    failing_ = false;
    loggedFailures_.clear();
    Log::Info("Profile file " + path_ + " takes writes again: " + std::to_string(written) +
              " values kept in memory are saved");
  }
  return true;
}

int SqliteProfileStore::GetInt(std::string_view key, int defaultValue) {
  const Row* row = Find(key);
  return row && row->kind == Row::Kind::Int && !row->null ? row->intValue : defaultValue;
}

bool SqliteProfileStore::WriteInt(std::string_view key, int value) {
  return Write(key, kInt, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 3, value); });
}

SqliteProfileStore::Row SqliteProfileStore::IntRow(int value) {
  Row row;
  row.kind = Row::Kind::Int;
  row.intValue = value;
  return row;
}

// A NaN is stored by SQLite as NULL and so reads back as the reader's default.
SqliteProfileStore::Row SqliteProfileStore::FloatRow(float value) {
  Row row;
  row.kind = Row::Kind::Float;
  row.floatValue = value;
  row.null = std::isnan(value);
  return row;
}

void SqliteProfileStore::SetInt(std::string_view key, int value) {
  Row row = IntRow(value);
  if (Holds(key, row)) return;
  Stage(key, std::move(row));
  WriteStaged();
}

float SqliteProfileStore::GetFloat(std::string_view key, float defaultValue) {
  const Row* row = Find(key);
  return row && row->kind == Row::Kind::Float && !row->null ? static_cast<float>(row->floatValue)
                                                            : defaultValue;
}

void SqliteProfileStore::SetFloat(std::string_view key, float value) {
  Row row = FloatRow(value);
  if (Holds(key, row)) return;
  Stage(key, std::move(row));
  WriteStaged();
}

std::string SqliteProfileStore::GetString(std::string_view key, std::string_view defaultValue) {
  const Row* row = Find(key);
  if (row && row->kind == Row::Kind::String && !row->null) return row->stringValue;
  return std::string(defaultValue);
}

SqliteProfileStore::Row SqliteProfileStore::StringRow(std::string_view value) {
  Row row;
  row.kind = Row::Kind::String;
  row.stringValue = value;
  return row;
}

void SqliteProfileStore::SetString(std::string_view key, std::string_view value) {
  Row row = StringRow(value);
  if (Holds(key, row)) return;
  Stage(key, std::move(row));
  WriteStaged();
}

bool SqliteProfileStore::HasKey(std::string_view key) {
  const Row* row = Find(key);
  return row && row->kind != Row::Kind::Absent;
}

void SqliteProfileStore::DeleteKey(std::string_view key) {
  Stage(key, Row{});
  WriteStaged();
}

bool SqliteProfileStore::KeepsProgress() {
  return Persistent() && !failing_;
}

bool SqliteProfileStore::SetInts(std::span<const IntWrite> values) {
  // Staged values go to the file in one transaction, so these arrive together or not at all;
  // a file that refuses them keeps them in memory with the other waiting values, still
  // together, for the next try.
  for (const auto& [key, value] : values) Stage(key, IntRow(value));
  return WriteStaged(true);
}

bool SqliteProfileStore::SetValues(std::span<const ValueWrite> values) {
  // As SetInts: one transaction, or all of them waiting together in memory.
  for (const ValueWrite& write : values) {
    if (const int* number = std::get_if<int>(&write.value)) {
      Stage(write.key, IntRow(*number));
    } else if (const float* real = std::get_if<float>(&write.value)) {
      Stage(write.key, FloatRow(*real));
    } else {
      Stage(write.key, StringRow(std::get<std::string_view>(write.value)));
    }
  }
  return WriteStaged(true);
}

CreditResult SqliteProfileStore::CreditOnce(std::string_view transactionId, std::string_view key,
                                            int amount) {
  // A paid credit must outlive the session, and it adds to what the file holds: values still
  // waiting must be in it first. A profile in memory or read-only, or a file that takes nothing
  // now, leaves the purchase undelivered, to be offered again later.
  if (!Persistent() || !WriteStaged(true)) return CreditResult::Failed;
  // A paid credit must survive a power cut too, not only a crash: sync this transaction.
  if (!Exec("PRAGMA synchronous=FULL")) return CreditResult::Failed;
  if (!Exec("BEGIN IMMEDIATE")) {
    Exec("PRAGMA synchronous=NORMAL");
    return CreditResult::Failed;
  }
  CreditResult result = CreditInTransaction(transactionId, key, amount);
  if (result != CreditResult::Credited || !Exec("COMMIT")) {
    if (!sqlite3_get_autocommit(db_.get())) Exec("ROLLBACK");
    if (result == CreditResult::Credited) result = CreditResult::Failed;
  }
  Exec("PRAGMA synchronous=NORMAL");
  // Committed or rolled back: the file says which (nothing is staged, so no entry is listed).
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
  // As the game reads it: a stored value beyond the int range counts as its bound.
  auto take = [&](sqlite3_stmt* s) { current = ClampToInt(sqlite3_column_int64(s, 1)); };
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
