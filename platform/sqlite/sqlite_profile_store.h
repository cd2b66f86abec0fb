#pragma once
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>

#include "engine/store/profile_store.h"
#include "platform/sqlite/sqlite_handles.h"

namespace sv {

// The profile in one SQLite file: WAL journal, synchronous=NORMAL, one table of typed values,
// the file locked for the life of the store.
// Every write is its own small transaction through a prepared upsert, so it is visible to the
// next read at once and survives a crash of the game (a power cut may lose the last writes;
// purchase credits are synced to the disk). SetInts puts several writes in one transaction: a
// crash or a power cut keeps all of them or none.
//
// A value belongs to the type it was last written with. Reading a key with another type
// (GetInt of a key written by SetString, say) yields the reader's default, as a missing key
// does; HasKey is true for a key of any type, and a write of another type replaces the value.
//
// The game reads some values every frame: the store remembers every row it has read or written
// (the file is locked, so nothing else changes it), and a write of the value a key already holds
// changes nothing and is skipped.
class SqliteProfileStore final : public ProfileStore {
 public:
  // Opens the profile at `path`, creating its folders and the file as needed. A file that
  // cannot be opened, is not a database, fails its integrity or layout check, or is made
  // unreadable by a stale journal is moved aside under a timestamped name (one warning line
  // says which file, why, and where it went) and a fresh profile is started in its place.
  // If no file can be used at all, the profile lives in memory for this session (an error line
  // says so). Never returns null and never throws.
  static std::unique_ptr<SqliteProfileStore> Open(const std::string& path);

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
  CreditResult CreditOnce(std::string_view transactionId, std::string_view key,
                          int amount) override;

  // The file in use, or ":memory:" when the profile could not be kept on disk.
  const std::string& Path() const { return path_; }
  bool Persistent() const { return path_ != kMemoryPath; }

 private:
  static constexpr const char* kMemoryPath = ":memory:";
  struct Attempt;
  static Attempt TryOpen(const std::string& path);

  SqliteProfileStore(SqliteDb db, std::string path);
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
  CreditResult CreditInTransaction(std::string_view transactionId, std::string_view key,
                                   int amount);

  // One row of the profile as the file holds it, or a key it does not hold.
  struct Row {
    enum class Kind { Absent, Int, Float, String, Other };
    Kind kind = Kind::Absent;
    bool null = false;  // a value of NULL (a NaN float) reads as the reader's default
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
  // Records the outcome of a write of `row` to `key`.
  void Wrote(std::string_view key, Row row, bool ok);

  SqliteDb db_;
  std::string path_;
  std::unordered_map<std::string, Row, KeyHash, std::equal_to<>> rows_;
  SqliteStatement select_;
  SqliteStatement upsert_;
  SqliteStatement delete_;
  SqliteStatement findCredit_;
  SqliteStatement insertCredit_;
};

}  // namespace sv
