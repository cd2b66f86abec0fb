#include "platform/sqlite/sqlite_profile_store.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

#include <cmath>
#include <limits>
#include <memory>
#include <string>
#include <vector>

#include "tests/platform/sqlite/profile_test_support.h"

namespace sv {
namespace {

using testing::IntegrityVerdict;
using testing::LogCapture;
using testing::TempDir;

class SqliteProfileStoreTest : public ::testing::Test {
 protected:
  void SetUp() override { Reopen(); }
  void Reopen() {
    store.reset();
    store = SqliteProfileStore::Open(path);
  }
  // Closes the store and makes the file refuse the writes `when` (an SQL condition on NEW)
  // selects, of the kind `event` ("INSERT" or "UPDATE"); then opens it again.
  void RefuseWrites(const char* event, const std::string& when) {
    store.reset();
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
    std::string sql = std::string("CREATE TRIGGER refuse BEFORE ") + event + " ON profile WHEN " +
                      when + " BEGIN SELECT RAISE(ABORT, 'refused'); END";
    ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    Reopen();
  }

  TempDir dir;
  LogCapture log;
  std::string path = dir.File("profile.db");
  std::unique_ptr<SqliteProfileStore> store;
};

TEST_F(SqliteProfileStoreTest, FreshProfileReadsEveryDefaultQuietly) {
  ASSERT_TRUE(store);
  EXPECT_TRUE(store->Persistent());
  EXPECT_EQ(store->Path(), path);
  EXPECT_EQ(store->GetInt("Money", 0), 0);
  EXPECT_EQ(store->GetInt("CanVibrate", 1), 1);
  EXPECT_EQ(store->GetInt("RewardDayNumber", -7), -7);
  EXPECT_EQ(store->GetFloat("Highscore", 2.5f), 2.5f);
  EXPECT_EQ(store->GetString("LastRewardDate", "12/22/2026"), "12/22/2026");
  EXPECT_FALSE(store->HasKey("Money"));
  store->DeleteKey("Money");  // deleting a missing key is no error
  EXPECT_TRUE(log.Lines().empty());
  EXPECT_TRUE(std::filesystem::exists(path));
}

TEST_F(SqliteProfileStoreTest, CreatesMissingFolders) {
  std::string nested = dir.File("a/b/starvane/profile.db");
  auto other = SqliteProfileStore::Open(nested);
  ASSERT_TRUE(other);
  EXPECT_TRUE(other->Persistent());
  other->SetInt("Gems", 3);
  other.reset();
  EXPECT_EQ(SqliteProfileStore::Open(nested)->GetInt("Gems", 0), 3);
  EXPECT_TRUE(log.Lines().empty());
}

// Keys and values are kept byte for byte, however they look: punctuation, quotes, SQL text,
// case, trailing blanks, embedded NUL bytes, long texts.
TEST_F(SqliteProfileStoreTest, ValuesRoundTripVerbatimAndSurviveReopen) {
  struct IntCase {
    std::string key;
    int value;
  };
  const std::vector<IntCase> ints = {
      {"Money", 1234},
      {"money", -5},
      {"Money ", 77},
      {"Card_Nuke!_Level", 3},
      {"Ship10Bought", 1},
      {"Ship1Bought", 0},
      {"it's \"quoted\"", 42},
      {"x'); DROP TABLE profile; --", 9},
      {"?1", 11},
      {"Grüße ✓", 12},
      {"", 13},
      {std::string("nul\0inside", 10), 14},
      {"Gems", std::numeric_limits<int>::max()},
      {"Rank", std::numeric_limits<int>::min()},
  };
  struct FloatCase {
    std::string key;
    float value;
  };
  const std::vector<FloatCase> floats = {
      {"Highscore", 123.456f},
      {"negative", -0.1f},
      {"tiny", std::numeric_limits<float>::denorm_min()},
      {"huge", std::numeric_limits<float>::max()},
      {"endless", std::numeric_limits<float>::infinity()},
  };
  struct StringCase {
    std::string key;
    std::string value;
  };
  const std::vector<StringCase> strings = {
      {"LastRewardDate", "12/23/2026"},
      {"Powerup1", "ScreenKill"},
      {"blank", ""},
      {"sql", "'; DELETE FROM profile WHERE '1'='1"},
      {"lines", "one\ntwo\r\n\tthree"},
      {"nul", std::string("a\0b\0", 4)},
      {"long", std::string(20000, 'z')},
  };

  for (const auto& c : ints) store->SetInt(c.key, c.value);
  for (const auto& c : floats) store->SetFloat(c.key, c.value);
  for (const auto& c : strings) store->SetString(c.key, c.value);

  for (int pass = 0; pass < 2; ++pass) {
    SCOPED_TRACE(pass == 0 ? "same session" : "after reopening");
    for (const auto& c : ints) {
      EXPECT_TRUE(store->HasKey(c.key)) << c.key;
      EXPECT_EQ(store->GetInt(c.key, -1), c.value) << c.key;
    }
    for (const auto& c : floats) EXPECT_EQ(store->GetFloat(c.key, -1.0f), c.value) << c.key;
    for (const auto& c : strings) EXPECT_EQ(store->GetString(c.key, "default"), c.value) << c.key;
    EXPECT_FALSE(store->HasKey("MONEY"));
    Reopen();
  }
  EXPECT_TRUE(log.Lines().empty());
  store.reset();
  EXPECT_EQ(IntegrityVerdict(path), "ok");
}

TEST_F(SqliteProfileStoreTest, OverwriteDeleteAndTypeChange) {
  store->SetInt("Money", 10);
  store->SetInt("Money", 25);
  EXPECT_EQ(store->GetInt("Money", 0), 25);

  // A value belongs to the type it was last written with; other readers get their default.
  store->SetString("Money", "lots");
  EXPECT_TRUE(store->HasKey("Money"));
  EXPECT_EQ(store->GetInt("Money", -1), -1);
  EXPECT_EQ(store->GetFloat("Money", -1.0f), -1.0f);
  EXPECT_EQ(store->GetString("Money", ""), "lots");
  store->SetFloat("Money", 2.5f);
  EXPECT_EQ(store->GetString("Money", "none"), "none");
  EXPECT_EQ(store->GetFloat("Money", 0.0f), 2.5f);
  store->SetFloat("Highscore", std::nanf(""));  // SQLite keeps no NaN: it reads as missing
  EXPECT_EQ(store->GetFloat("Highscore", 1.0f), 1.0f);

  store->SetInt("Ship3AttackDamage", 4);
  store->SetInt("Ship3FireRate", 5);
  store->DeleteKey("Ship3AttackDamage");
  EXPECT_FALSE(store->HasKey("Ship3AttackDamage"));
  EXPECT_EQ(store->GetInt("Ship3AttackDamage", 0), 0);
  EXPECT_EQ(store->GetInt("Ship3FireRate", 0), 5);

  Reopen();
  EXPECT_FALSE(store->HasKey("Ship3AttackDamage"));
  EXPECT_EQ(store->GetInt("Ship3FireRate", 0), 5);
  EXPECT_EQ(store->GetFloat("Money", 0.0f), 2.5f);
  EXPECT_TRUE(log.Lines().empty());
}

// No write waits in the program: the files on disk hold it the moment it returns. A copy of
// them taken then, as a crash would leave them, opens with the value in it.
TEST_F(SqliteProfileStoreTest, WriteReachesTheFileAtOnce) {
  store->SetInt("Gems", 7);
  store->SetString("LastRewardDate", "12/23/2026");
  const std::string copy = dir.File("copy.db");
  std::filesystem::copy_file(path, copy);
  ASSERT_TRUE(std::filesystem::exists(path + "-wal"));
  std::filesystem::copy_file(path + "-wal", copy + "-wal");

  auto reader = SqliteProfileStore::Open(copy);
  EXPECT_EQ(reader->GetInt("Gems", 0), 7);
  EXPECT_EQ(reader->GetString("LastRewardDate", ""), "12/23/2026");
  EXPECT_TRUE(log.Lines().empty());
}

// A write of the value a key already holds is skipped (the game repeats some every frame), so
// "the same value" must mean the same type and the same bits: what the store answers and what
// the file holds after a restart agree.
TEST_F(SqliteProfileStoreTest, OnlyTheValueAKeyHoldsExactlyIsNotWrittenAgain) {
  store->SetInt("Money", 0);
  store->SetString("Money", "");
  store->SetFloat("Highscore", -0.0f);
  store->SetFloat("Highscore", 0.0f);
  store->SetFloat("Distance", 3.0f);
  store->SetFloat("Distance", std::nanf(""));
  store->SetFloat("Distance", std::nanf(""));
  store->SetString("LastRewardDate", "12/23/2026");
  store->SetString("LastRewardDate", "12/23/2026");
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(store->GetString("Money", "none"), "");
    EXPECT_EQ(store->GetInt("Money", -1), -1);
    EXPECT_EQ(store->GetFloat("Highscore", 1.0f), 0.0f);
    EXPECT_FALSE(std::signbit(store->GetFloat("Highscore", 1.0f)));
    EXPECT_EQ(store->GetFloat("Distance", 1.0f), 1.0f);
    EXPECT_TRUE(store->HasKey("Distance"));
    EXPECT_EQ(store->GetString("LastRewardDate", ""), "12/23/2026");
    Reopen();
  }
  EXPECT_TRUE(log.Lines().empty());
}

// Another program (or an older game) may have stored an int beyond 32 bits: the game reads it
// as the nearest int it can count in, says so once, and its next write puts a fitting value back.
TEST_F(SqliteProfileStoreTest, IntsBeyondTheIntRangeReadAsTheirBound) {
  struct Case {
    const char* key;
    long long stored;
    int read;
  };
  const Case cases[] = {
      {"Money", 4294967295LL, std::numeric_limits<int>::max()},
      {"Gems", 9999999999LL, std::numeric_limits<int>::max()},
      {"Rank", 2147483648LL, std::numeric_limits<int>::max()},
      {"CurrentEXP", -4294967297LL, std::numeric_limits<int>::min()},
  };
  store.reset();
  sqlite3* db = nullptr;
  ASSERT_EQ(sqlite3_open(path.c_str(), &db), SQLITE_OK);
  for (const Case& c : cases) {
    std::string sql = "INSERT INTO profile VALUES('" + std::string(c.key) + "', 'int', " +
                      std::to_string(c.stored) + ")";
    EXPECT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
  }
  sqlite3_close(db);
  Reopen();
  for (int pass = 0; pass < 2; ++pass) {
    for (const Case& c : cases) EXPECT_EQ(store->GetInt(c.key, -7), c.read) << c.key;
  }
  ASSERT_EQ(log.Lines().size(), std::size(cases));
  for (const Case& c : cases) {
    EXPECT_EQ(log.Matching(LogLevel::Warning,
                           {std::string("\"") + c.key + "\"", std::to_string(c.stored)})
                  .size(),
              1u)
        << c.key;
  }

  // Spending from a clamped balance writes the result, and so does writing the bound itself.
  store->SetInt("Money", store->GetInt("Money", 0) - 100);
  store->SetInt("Gems", std::numeric_limits<int>::max());
  EXPECT_EQ(store->CreditOnce("GPA.2", "Rank", -1), CreditResult::Credited);
  log.Clear();
  Reopen();
  EXPECT_EQ(store->GetInt("Money", 0), std::numeric_limits<int>::max() - 100);
  EXPECT_EQ(store->GetInt("Gems", 0), std::numeric_limits<int>::max());
  EXPECT_EQ(store->GetInt("Rank", 0), std::numeric_limits<int>::max() - 1);
  EXPECT_EQ(store->GetInt("CurrentEXP", 0), std::numeric_limits<int>::min());
  EXPECT_EQ(log.Lines().size(), 1u);  // only the value nobody wrote is out of range still
}

TEST_F(SqliteProfileStoreTest, PurchaseIsCreditedExactlyOnce) {
  store->SetInt("Gems", 2);
  EXPECT_EQ(store->CreditOnce("GPA.1234-'x'", "Gems", 50), CreditResult::Credited);
  EXPECT_EQ(store->GetInt("Gems", 0), 52);
  EXPECT_EQ(store->CreditOnce("GPA.1234-'x'", "Gems", 50), CreditResult::AlreadyCredited);
  EXPECT_EQ(store->GetInt("Gems", 0), 52);
  EXPECT_EQ(store->CreditOnce("GPA.5678", "Gems", 25), CreditResult::Credited);
  EXPECT_EQ(store->GetInt("Gems", 0), 77);

  // A purchase delivered again at the next start still pays nothing.
  Reopen();
  EXPECT_EQ(store->CreditOnce("GPA.1234-'x'", "Gems", 50), CreditResult::AlreadyCredited);
  EXPECT_EQ(store->CreditOnce("GPA.5678", "Gems", 25), CreditResult::AlreadyCredited);
  EXPECT_EQ(store->GetInt("Gems", 0), 77);
  // Transaction ids live apart from the profile keys.
  EXPECT_FALSE(store->HasKey("GPA.5678"));
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SqliteProfileStoreTest, FailedCreditChangesNothingAndCanBeRetried) {
  store->SetInt("Gems", std::numeric_limits<int>::max() - 10);
  EXPECT_EQ(store->CreditOnce("GPA.9", "Gems", 100), CreditResult::Failed);
  EXPECT_EQ(store->GetInt("Gems", 0), std::numeric_limits<int>::max() - 10);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("Gems"), std::string::npos);

  // The id was not recorded, so the same purchase pays once the balance can take it.
  store->SetInt("Gems", 0);
  EXPECT_EQ(store->CreditOnce("GPA.9", "Gems", 100), CreditResult::Credited);
  EXPECT_EQ(store->GetInt("Gems", 0), 100);
  // The store is back to its ordinary writes afterwards.
  store->SetInt("Money", 1);
  Reopen();
  EXPECT_EQ(store->GetInt("Money", 0), 1);
  EXPECT_EQ(store->GetInt("Gems", 0), 100);
}

TEST_F(SqliteProfileStoreTest, ValuesWrittenTogetherArriveTogether) {
  store->SetInt("Money", 40);
  const IntWrite values[] = {{"Rank", 3}, {"CurrentEXP", 0}, {"Money", 240}, {"Gems", 5}};
  EXPECT_TRUE(store->SetInts(values));
  for (int pass = 0; pass < 2; ++pass) {
    for (const auto& [key, value] : values) EXPECT_EQ(store->GetInt(key, -1), value) << key;
    Reopen();
  }
  EXPECT_TRUE(store->SetInts({})) << "nothing to write is no failure";
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SqliteProfileStoreTest, IntsAndFloatsWrittenTogetherArriveTogether) {
  store->SetFloat("Highscore", 812.25f);
  store->SetInt("Money", 40);
  const ValueWrite values[] = {{"Money", 0}, {"Highscore", 0.0f}, {"Rank", 0}};
  EXPECT_TRUE(store->SetValues(values));
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(store->GetInt("Money", -1), 0);
    EXPECT_EQ(store->GetFloat("Highscore", -1), 0.0f);
    EXPECT_EQ(store->GetInt("Highscore", -1), -1) << "a float stays a float";
    EXPECT_EQ(store->GetInt("Rank", -1), 0);
    Reopen();
  }
  EXPECT_TRUE(store->SetValues({})) << "nothing to write is no failure";
  EXPECT_TRUE(log.Lines().empty());
}

TEST_F(SqliteProfileStoreTest, TextWrittenWithNumbersArrivesWithThem) {
  store->SetString("Note", "old");
  const ValueWrite values[] = {
      {"Money", 240}, {"Note", std::string_view("12/24/2026")}, {"Highscore", 12.5f}};
  EXPECT_TRUE(store->SetValues(values));
  for (int pass = 0; pass < 2; ++pass) {
    EXPECT_EQ(store->GetInt("Money", -1), 240);
    EXPECT_EQ(store->GetString("Note", ""), "12/24/2026");
    EXPECT_EQ(store->GetFloat("Highscore", -1), 12.5f);
    Reopen();
  }
  EXPECT_TRUE(log.Lines().empty());
}

// Text refused by the file takes back the numbers written with it.
TEST_F(SqliteProfileStoreTest, ValuesOfEveryTypeWrittenTogetherChangeNothingWhenOneFails) {
  store->SetInt("Money", 40);
  RefuseWrites("INSERT", "NEW.key = 'Note'");
  const ValueWrite values[] = {{"Money", 240}, {"Note", std::string_view("today")}};
  EXPECT_FALSE(store->SetValues(values));
  EXPECT_EQ(store->GetInt("Money", -1), 240) << "the session keeps them, waiting in memory";
  for (int pass = 0; pass < 2; ++pass) {
    Reopen();
    EXPECT_EQ(store->GetInt("Money", -1), 40);
    EXPECT_FALSE(store->HasKey("Note"));
  }
}

// A file that refuses one of the values mid-way: the ones before it are taken back too, both in
// what the store answers now and in what the file holds after a restart.
TEST_F(SqliteProfileStoreTest, ValuesWrittenTogetherChangeNothingWhenOneFails) {
  store->SetInt("Rank", 2);
  store->SetInt("Money", 40);
  RefuseWrites("INSERT", "NEW.key = 'Gems'");
  const IntWrite values[] = {{"Rank", 3}, {"Money", 240}, {"Gems", 5}};
  EXPECT_FALSE(store->SetInts(values));
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_NE(log.Lines()[0].text.find("\"Gems\""), std::string::npos) << log.Lines()[0].text;
  // The session keeps all three, waiting in memory; the file takes none of them, also when the
  // store tries again as it closes.
  EXPECT_EQ(store->GetInt("Rank", -1), 3);
  EXPECT_EQ(store->GetInt("Gems", -1), 5);
  for (int pass = 0; pass < 2; ++pass) {
    Reopen();
    EXPECT_EQ(store->GetInt("Rank", -1), 2);
    EXPECT_EQ(store->GetInt("Money", -1), 40);
    EXPECT_FALSE(store->HasKey("Gems"));
  }
  // The store is back to its ordinary writes afterwards.
  store->SetInt("Rank", 4);
  Reopen();
  EXPECT_EQ(store->GetInt("Rank", -1), 4);
}

// The same with a float among the values: the ints before it are taken back.
TEST_F(SqliteProfileStoreTest, IntsAndFloatsWrittenTogetherChangeNothingWhenOneFails) {
  store->SetInt("Money", 40);
  store->SetFloat("Highscore", 812.25f);
  RefuseWrites("UPDATE", "NEW.key = 'Highscore'");
  const ValueWrite values[] = {{"Money", 0}, {"Highscore", 0.0f}, {"Gems", 0}};
  EXPECT_FALSE(store->SetValues(values));
  ASSERT_FALSE(log.Lines().empty());
  EXPECT_NE(log.Lines()[0].text.find("\"Highscore\""), std::string::npos) << log.Lines()[0].text;
  EXPECT_EQ(store->GetInt("Money", -1), 0) << "the session keeps them, waiting in memory";
  EXPECT_EQ(store->GetFloat("Highscore", -1), 0.0f);
  for (int pass = 0; pass < 2; ++pass) {
    Reopen();
    EXPECT_EQ(store->GetInt("Money", -1), 40);
    EXPECT_EQ(store->GetFloat("Highscore", -1), 812.25f);
    EXPECT_FALSE(store->HasKey("Gems"));
  }
}

}  // namespace
}  // namespace sv
