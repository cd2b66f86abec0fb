#pragma once
#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/store/profile_store.h"
#include "platform/sqlite/sqlite_handles.h"

namespace sv {

// How the store rides out a failing disk.
struct SqliteProfileOptions {
  // After a failed write, unwritten values wait in memory this long before the file is tried
  // again (at the next read or write after it).
  std::chrono::milliseconds retryInterval{2000};
  // The clock that wait is measured on; empty means the steady clock.
  std::function<std::chrono::steady_clock::time_point()> clock;
};

// The profile in one SQLite file: WAL journal, synchronous=NORMAL, one table of typed values,
// the file locked for the life of the store.
// Every write is its own small transaction through a prepared upsert, so it is visible to the
// next read at once and survives a crash of the game (a power cut may lose the last writes;
// purchase credits are synced to the disk). SetInts and SetValues put several writes in one
// transaction: a crash or a power cut keeps all of them or none.
//
// A value belongs to the type it was last written with. Reading a key with another type
// (GetInt of a key written by SetString, say) yields the reader's default, as a missing key
// does; HasKey is true for a key of any type, and a write of another type replaces the value.
//
// The game reads some values every frame: the store remembers every row it has read or written
// (the file is locked, so nothing else changes it), and a write of the value a key already holds
// changes nothing and is skipped.
//
// The remembered rows are also where a write waits that the file did not take (a full disk, an
// I/O error): reads see it at once, so nothing earned is lost for the session, and the store
// writes every waiting value in one transaction at the next read or write once the retry
// interval has passed, and once more when it closes. Each kind of failure is logged once, and
// one more line says when writes work again.
class SqliteProfileStore final : public ProfileStore {
 public:
  // Opens the profile at `path`, creating its folders and the file as needed. A file that is
  // not a database, fails its integrity or layout check, is made unreadable by a stale journal,
  // or is a folder, is moved aside under a timestamped name (one warning line says which file,
  // why, and where it went) and a fresh profile is started in its place.
  // A sound file the game may not write (its mode, its owner, a read-only folder or disk) is
  // left as it is: the game reads it and keeps this session's writes in memory. One it may not
  // read either, one in use by another program, or one that cannot be set up (a full disk) is
  // left as it is too, and the profile lives in memory for this session. Each of these says so
  // in one error line. Never returns null and never throws.
  static std::unique_ptr<SqliteProfileStore> Open(const std::string& path,
                                                  SqliteProfileOptions options = {});

  ~SqliteProfileStore() override;
  SqliteProfileStore(const SqliteProfileStore&) = delete;
  SqliteProfileStore& operator=(const SqliteProfileStore&) = delete;

  int GetInt(std::string_view key, int defaultValue) override;
  void SetInt(std::string_view key, int value) override;
  float GetFloat(std::string_view key, float defaultValue) override;
  void SetFloat(std::string_view key, float value) override;
  std::string GetString(std::string_view key, std::string_view defaultValue) override;
  void SetString(std::string_view key, std::string_view value) override;
  bool HasKey(std::string_view key) override;
  void DeleteKey(std::string_view key) override;
  bool SetInts(std::span<const IntWrite> values) override;
  bool SetValues(std::span<const ValueWrite> values) override;
  CreditResult CreditOnce(std::string_view transactionId, std::string_view key,
                          int amount) override;
  // False for a profile in memory or read-only, and while writes are failing.
  bool KeepsProgress() override;

  // The file in use (read-only ones too), or ":memory:" when the profile is not on disk.
  const std::string& Path() const { return path_; }

  // One value of the profile, as text, for a copy of the whole profile (a replay's start).
  struct Entry {
    std::string type;  // "int", "float" or "string"
    std::string key;
    std::string value;
  };
  // Every int, float and string the profile holds now, by key; a value the game reads as its
  // default (NULL, another type) is left out.
  std::vector<Entry> Entries();
  // Whether writes go to the file.
  bool Persistent() const { return path_ != kMemoryPath && !readOnly_; }

 private:
  static constexpr const char* kMemoryPath = ":memory:";
  enum class Mode { Write, Read, Immutable };
  struct Attempt;
  static Attempt TryOpen(const std::string& path, Mode mode, const SqliteProfileOptions& options);
  static Attempt TryOpenForReading(const std::string& path, const SqliteProfileOptions& options);

  SqliteProfileStore(SqliteDb db, std::string path, SqliteProfileOptions options);
  bool Prepare();
  enum class Lookup { Found, Missing, Failed };
  // Runs the prepared lookup of `key`; on a row of `type`, hands the statement to `take`.
  template <class Take>
  Lookup Read(std::string_view key, std::string_view type, Take&& take);
  template <class Bind>
  bool Write(std::string_view key, std::string_view type, Bind&& bindValue);
  bool WriteInt(std::string_view key, int value);
  bool Step(sqlite3_stmt* statement, std::string_view what, std::string_view key);
  bool Exec(const char* sql);
  // Logs the connection's last error, unless one of its kind was logged since writes last
  // worked: a failing disk fails every write, and one line says it all.
  void Failed(std::string_view what, std::string_view key, bool writing);
  CreditResult CreditInTransaction(std::string_view transactionId, std::string_view key,
                                   int amount);

  // One row of the profile as the file holds it or is to hold it, or a key it does not hold.
  struct Row {
    enum class Kind { Absent, Int, Float, String, Other };
    Kind kind = Kind::Absent;
    bool null = false;     // a value of NULL (a NaN float) reads as the reader's default
    bool staged = false;   // written by the game, not yet by the file
    bool clamped = false;  // the file holds an int beyond the int range; intValue is its bound
    int intValue = 0;
    double floatValue = 0;
    std::string stringValue;
  };
  struct KeyHash {
    using is_transparent = void;
    size_t operator()(std::string_view key) const { return std::hash<std::string_view>{}(key); }
  };
  // The row of `key`, read from the file the first time; nullptr when the read fails.
  const Row* Find(std::string_view key);
  // Whether `key` is known to hold exactly `row` already.
  bool Holds(std::string_view key, const Row& row) const;
  // Records the outcome of a write of `row` to `key`: the file holds it, or it waits in memory
  // (staged) for the next try.
  void Wrote(std::string_view key, Row row, bool ok);
  // The one write path: `row` becomes the value of `key` for every read at once, and waits to
  // be written. A write of several values stages them all, then writes them together.
  void Stage(std::string_view key, Row row);
  // Writes every staged value, in one transaction when there are several. Unless `now`, waits
  // out the retry interval after a failure. True when the file holds them all.
  bool WriteStaged(bool now = false);
  bool WriteRow(const std::string& key, const Row& row);
  static Row IntRow(int value);
  static Row FloatRow(float value);
  static Row StringRow(std::string_view value);
  std::chrono::steady_clock::time_point Now() const;

  using Rows = std::unordered_map<std::string, Row, KeyHash, std::equal_to<>>;
  SqliteDb db_;
  std::string path_;
  SqliteProfileOptions options_;
  Rows rows_;
  // Rows with `staged` set; entries of rows_ stay put until nothing is staged.
  std::vector<Rows::value_type*> staged_;
  bool readOnly_ = false;  // the file is only read: writes stay in memory
  bool failing_ = false;   // the last write failed
  std::chrono::steady_clock::time_point nextTry_;
  std::vector<int> loggedFailures_;  // kinds (primary result codes) logged while failing
  SqliteStatement select_;
  SqliteStatement upsert_;
  SqliteStatement delete_;
  SqliteStatement findCredit_;
  SqliteStatement insertCredit_;
};

}  // namespace sv
