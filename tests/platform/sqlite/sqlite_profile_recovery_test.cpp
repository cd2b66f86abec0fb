#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <random>
#include <regex>
#include <string>
#include <vector>

#include "platform/sqlite/sqlite_profile_store.h"
#include "tests/platform/sqlite/profile_test_support.h"

namespace sv {
namespace {

namespace fs = std::filesystem;
using testing::IntegrityVerdict;
using testing::LogCapture;
using testing::ReadBytes;
using testing::TempDir;
using testing::WriteBytes;

std::string RandomBytes(size_t count, unsigned seed) {
  std::mt19937 random(seed);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(random() & 0xff);
  return bytes;
}

void PutBigEndian(std::string& out, uint32_t value) {
  for (int shift = 24; shift >= 0; shift -= 8) out.push_back(static_cast<char>(value >> shift));
}

// SQLite's WAL checksum over big-endian words, continued from (s0, s1).
void WalChecksum(const std::string& bytes, size_t from, size_t to, uint32_t& s0, uint32_t& s1) {
  auto word = [&](size_t at) {
    auto byte = [&](size_t i) { return static_cast<uint32_t>(static_cast<uint8_t>(bytes[i])); };
    return byte(at) << 24 | byte(at + 1) << 16 | byte(at + 2) << 8 | byte(at + 3);
  };
  for (size_t at = from; at < to; at += 8) {
    s0 += word(at) + s1;
    s1 += word(at + 4) + s0;
  }
}

uint32_t PageSize(const std::string& file) {
  return static_cast<uint8_t>(file[16]) << 8 | static_cast<uint8_t>(file[17]);
}

// A journal left from another file: well formed, so SQLite replays it, but its one committed
// frame replaces page 2 of the profile with bytes that belong to no page of it.
std::string ForeignJournal(const std::string& profile) {
  const std::string file = ReadBytes(profile);
  const uint32_t pageSize = PageSize(file);
  const uint32_t salt1 = 0x5eed0001, salt2 = 0x5eed0002;
  std::string wal;
  PutBigEndian(wal, 0x377f0683);  // magic: big-endian checksums
  PutBigEndian(wal, 3007000);
  PutBigEndian(wal, pageSize);
  PutBigEndian(wal, 0);
  PutBigEndian(wal, salt1);
  PutBigEndian(wal, salt2);
  uint32_t s0 = 0, s1 = 0;
  WalChecksum(wal, 0, 24, s0, s1);
  PutBigEndian(wal, s0);
  PutBigEndian(wal, s1);

  const size_t frame = wal.size();
  PutBigEndian(wal, 2);                                              // page number
  PutBigEndian(wal, static_cast<uint32_t>(file.size() / pageSize));  // commit: pages after it
  wal += RandomBytes(16, 0);                                         // salts and checksum
  wal += RandomBytes(pageSize, 7);                                   // the page
  WalChecksum(wal, frame, frame + 8, s0, s1);
  WalChecksum(wal, frame + 24, wal.size(), s0, s1);
  std::string tail;
  for (uint32_t value : {salt1, salt2, s0, s1}) PutBigEndian(tail, value);
  wal.replace(frame + 8, 16, tail);
  return wal;
}

void Truncate(const std::string& path, size_t size) {
  fs::resize_file(path, size);
}

void MakeForeignDatabase(const std::string& path) {
  fs::remove(path);
  sqlite3* db = nullptr;
  sqlite3_open(path.c_str(), &db);
  sqlite3_exec(db,
               "CREATE TABLE scores(name TEXT, points INTEGER); INSERT INTO scores VALUES('a', 1)",
               nullptr, nullptr, nullptr);
  sqlite3_close(db);
}

class SqliteProfileRecoveryTest : public ::testing::Test {
 protected:
  void SetUp() override { MakeSoundProfile(); }

  // A sound profile holding a few values, closed.
  void MakeSoundProfile() {
    auto store = SqliteProfileStore::Open(path);
    store->SetInt("Money", 500);
    store->SetString("LastRewardDate", "12/22/2026");
    store->SetFloat("Highscore", 321.5f);
    store.reset();
    log.Clear();
  }

  // Files next to the profile whose names say they were moved aside.
  std::vector<std::string> Aside() const {
    std::vector<std::string> names;
    for (const auto& entry : fs::directory_iterator(dir.Path())) {
      std::string name = entry.path().filename().string();
      if (name.starts_with("profile.db.corrupt-")) names.push_back(name);
    }
    std::sort(names.begin(), names.end());
    return names;
  }

  TempDir dir;
  std::string path = dir.File("profile.db");
  LogCapture log;
};

TEST_F(SqliteProfileRecoveryTest, DamagedFileIsMovedAsideAndAFreshProfileStarts) {
  struct Case {
    const char* name;
    std::function<void(const std::string& path)> damage;
    const char* reason;  // what the log line must say
  };
  const Case cases[] = {
      {"truncated inside the header", [](const std::string& p) { Truncate(p, 50); }, "malformed"},
      {"truncated inside the tables",
       [](const std::string& p) { Truncate(p, PageSize(ReadBytes(p)) * 3 / 2); }, "malformed"},
      {"zeroed", [](const std::string& p) { WriteBytes(p, std::string(16384, '\0')); },
       "not a database"},
      {"garbage", [](const std::string& p) { WriteBytes(p, RandomBytes(10000, 1)); },
       "not a database"},
      {"garbage after a sound header",
       [](const std::string& p) {
         std::string bytes = ReadBytes(p);
         WriteBytes(p, bytes.substr(0, 100) + RandomBytes(bytes.size() - 100, 2));
       },
       "malformed"},
      {"stale journal from another file",
       [](const std::string& p) { WriteBytes(p + "-wal", ForeignJournal(p)); },
       "integrity check failed"},
      {"another program's database", MakeForeignDatabase, "\"scores\""},
      {"a folder in its place",
       [](const std::string& p) {
         fs::remove(p);
         fs::create_directory(p);
       },
       "unable to open"},
  };

  const std::regex asideName(R"(profile\.db\.corrupt-\d{8}-\d{6})");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.damage(path);
    const bool isFile = fs::is_regular_file(path);
    const std::string damaged = isFile ? ReadBytes(path) : "";
    const bool hadJournal = fs::exists(path + "-wal");
    const std::string journal = hadJournal ? ReadBytes(path + "-wal") : "";

    auto store = SqliteProfileStore::Open(path);
    ASSERT_TRUE(store);
    EXPECT_TRUE(store->Persistent());

    // The damaged file is kept, as it was, under its timestamped name.
    std::vector<std::string> aside = Aside();
    std::vector<std::string> files;
    for (const std::string& name : aside) {
      if (!name.ends_with("-wal") && !name.ends_with("-shm")) files.push_back(name);
    }
    ASSERT_EQ(files.size(), 1u);
    EXPECT_TRUE(std::regex_match(files[0], asideName)) << files[0];
    const std::string movedTo = dir.File(files[0]);
    EXPECT_EQ(fs::is_regular_file(movedTo), isFile);
    if (isFile) {
      EXPECT_EQ(ReadBytes(movedTo), damaged);
    }
    if (hadJournal) {
      EXPECT_EQ(ReadBytes(movedTo + "-wal"), journal);
    }

    // One line says which file, why, and where it went.
    ASSERT_EQ(log.Lines().size(), 1u);
    const auto& line = log.Lines()[0];
    EXPECT_EQ(line.level, LogLevel::Warning);
    EXPECT_NE(line.text.find(path + " "), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(c.reason), std::string::npos) << line.text;
    EXPECT_NE(line.text.find(movedTo), std::string::npos) << line.text;

    // A fresh profile: defaults, and it keeps what is written to it.
    EXPECT_EQ(store->GetInt("Money", 0), 0);
    EXPECT_FALSE(store->HasKey("LastRewardDate"));
    store->SetInt("Money", 9);
    store.reset();
    store = SqliteProfileStore::Open(path);
    EXPECT_EQ(store->GetInt("Money", 0), 9);
    EXPECT_EQ(log.Lines().size(), 1u);
    store.reset();
    EXPECT_EQ(IntegrityVerdict(path), "ok");

    for (const std::string& name : aside) fs::remove_all(dir.File(name));
    fs::remove(path);
    MakeSoundProfile();
  }
}

// A journal that is not a journal at all fails SQLite's own checksums and is ignored:
// the profile beside it is sound and is kept.
TEST_F(SqliteProfileRecoveryTest, GarbageJournalBesideSoundFileIsIgnored) {
  WriteBytes(path + "-wal", RandomBytes(5000, 3));
  WriteBytes(path + "-shm", RandomBytes(32768, 4));
  auto store = SqliteProfileStore::Open(path);
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(Aside().empty());
  EXPECT_EQ(store->GetInt("Money", 0), 500);
  EXPECT_EQ(store->GetString("LastRewardDate", ""), "12/22/2026");
  EXPECT_EQ(store->GetFloat("Highscore", 0.0f), 321.5f);
}

// A profile held by another running copy of the game is not damaged: it stays where it is,
// and this session plays on a profile in memory.
TEST_F(SqliteProfileRecoveryTest, ProfileInUseIsLeftAlone) {
  auto holder = SqliteProfileStore::Open(path);
  ASSERT_TRUE(holder->Persistent());
  EXPECT_EQ(holder->GetInt("Money", 0), 500);

  auto store = SqliteProfileStore::Open(path);
  ASSERT_TRUE(store);
  EXPECT_FALSE(store->Persistent());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.Lines()[0].text.find(path), std::string::npos);
  EXPECT_NE(log.Lines()[0].text.find("in use"), std::string::npos) << log.Lines()[0].text;
  EXPECT_TRUE(Aside().empty());
  store->SetInt("Money", 1);
  EXPECT_EQ(store->GetInt("Money", 0), 1);
  store.reset();

  holder->SetInt("Gems", 4);
  holder.reset();
  store = SqliteProfileStore::Open(path);
  EXPECT_TRUE(store->Persistent());
  EXPECT_EQ(store->GetInt("Money", 0), 500);
  EXPECT_EQ(store->GetInt("Gems", 0), 4);
}

}  // namespace
}  // namespace sv
