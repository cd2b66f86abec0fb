#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>

#include "platform/sqlite/sqlite_profile_store.h"
#include "tests/platform/sqlite/full_disk_vfs.h"
#include "tests/platform/sqlite/profile_test_support.h"

namespace sv {
namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;
using testing::FullDiskVfs;
using testing::IntegrityVerdict;
using testing::LogCapture;
using testing::TempDir;

// A sound profile on a disk that fills up and frees again, with the store's retry wait measured
// on a clock the test moves by hand.
class SqliteProfileFullDiskTest : public ::testing::Test {
 protected:
  void SetUp() override {
    auto first = SqliteProfileStore::Open(path);
    first->SetInt("Money", 500);
    first->SetInt("Ship3Bought", 1);
    first.reset();
    Reopen();
  }
  void Reopen() {
    store.reset();
    SqliteProfileOptions options;
    options.retryInterval = 2s;
    options.clock = [this] { return now; };
    store = SqliteProfileStore::Open(path, options);
    log.Clear();
  }
  // Collects coins one by one as the game does: read, add, write.
  void Collect(int coins) {
    for (int i = 0; i < coins; ++i) store->SetInt("Money", store->GetInt("Money", 0) + 1);
  }

  TempDir dir;
  std::string path = dir.File("profile.db");
  FullDiskVfs disk;
  LogCapture log;
  std::chrono::steady_clock::time_point now;
  std::unique_ptr<SqliteProfileStore> store;
};

TEST_F(SqliteProfileFullDiskTest, WhatIsEarnedStaysForTheSessionAndIsSavedOnceTheDiskFrees) {
  ASSERT_TRUE(store->Persistent());
  disk.Fill();
  Collect(1000);
  store->SetString("LastRewardDate", "12/24/2026");
  store->SetFloat("Highscore", 88.5f);
  store->DeleteKey("Ship3Bought");

  // The balance never falls back, and one line tells of the failing disk.
  EXPECT_EQ(store->GetInt("Money", 0), 1500);
  EXPECT_EQ(store->GetString("LastRewardDate", ""), "12/24/2026");
  EXPECT_EQ(store->GetFloat("Highscore", 0), 88.5f);
  EXPECT_FALSE(store->HasKey("Ship3Bought"));
  EXPECT_FALSE(store->KeepsProgress());
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].level, LogLevel::Error);
  EXPECT_NE(log.Lines()[0].text.find(path), std::string::npos) << log.Lines()[0].text;
  EXPECT_NE(log.Lines()[0].text.find("full"), std::string::npos) << log.Lines()[0].text;
  // A purchase is not credited into values the file does not hold: it is offered again later.
  EXPECT_EQ(store->CreditOnce("GPA.7", "Gems", 25), CreditResult::Failed);

  // Within the retry wait the disk is left alone, however much the game writes.
  const int asked = disk.Writes();
  Collect(200);
  EXPECT_EQ(disk.Writes(), asked);
  // Past it the store tries again, still quietly while the disk stays full.
  now += 2s;
  Collect(1);
  EXPECT_GT(disk.Writes(), asked);
  EXPECT_EQ(log.Lines().size(), 1u);

  // Freed: the next read past the wait writes everything that waited, and says so once.
  disk.Free();
  now += 2s;
  EXPECT_EQ(store->GetInt("Money", 0), 1701);
  EXPECT_TRUE(store->KeepsProgress());
  ASSERT_EQ(log.Lines().size(), 2u);
  EXPECT_EQ(log.Lines()[1].level, LogLevel::Info);
  EXPECT_NE(log.Lines()[1].text.find(path), std::string::npos) << log.Lines()[1].text;
  EXPECT_EQ(store->CreditOnce("GPA.7", "Gems", 25), CreditResult::Credited);

  Reopen();
  EXPECT_EQ(store->GetInt("Money", 0), 1701);
  EXPECT_EQ(store->GetInt("Gems", 0), 25);
  EXPECT_EQ(store->GetString("LastRewardDate", ""), "12/24/2026");
  EXPECT_EQ(store->GetFloat("Highscore", 0), 88.5f);
  EXPECT_FALSE(store->HasKey("Ship3Bought"));
  store.reset();
  EXPECT_EQ(IntegrityVerdict(path), "ok");
  EXPECT_EQ(log.Lines().size(), 0u);
}

// The disk fills again after it recovered: that is news again, and logged again.
TEST_F(SqliteProfileFullDiskTest, EachSpellOfAFullDiskIsToldOnce) {
  for (int spell = 0; spell < 3; ++spell) {
    disk.Fill();
    Collect(50);
    disk.Free();
    now += 2s;
    Collect(1);
  }
  EXPECT_EQ(log.Matching(LogLevel::Error, {"full"}).size(), 3u);
  EXPECT_EQ(log.Matching(LogLevel::Info, {path}).size(), 3u);
  Reopen();
  EXPECT_EQ(store->GetInt("Money", 0), 500 + 3 * 51);
}

TEST_F(SqliteProfileFullDiskTest, ClosingWritesWhatWaitsOrSaysWhatIsLost) {
  // Freed before the game closes: closing saves what waited, without waiting out the retry.
  disk.Fill();
  Collect(10);
  disk.Free();
  Reopen();
  EXPECT_EQ(store->GetInt("Money", 0), 510);
  EXPECT_TRUE(log.Lines().empty());

  // Still full at the close: the values are gone, and a line says so.
  disk.Fill();
  Collect(10);
  store.reset();
  EXPECT_EQ(log.Matching(LogLevel::Error, {path, "unsaved"}).size(), 1u);
  disk.Free();
  Reopen();
  EXPECT_EQ(store->GetInt("Money", 0), 510);
}

// A profile that cannot even be set up on a full disk is no damaged file: nothing is moved
// aside, and the session plays in memory.
TEST_F(SqliteProfileFullDiskTest, FullDiskAtTheFirstStartMovesNothingAside) {
  const std::string fresh = dir.File("new/profile.db");
  disk.Fill();
  log.Clear();
  auto newcomer = SqliteProfileStore::Open(fresh);
  ASSERT_TRUE(newcomer);
  EXPECT_FALSE(newcomer->Persistent());
  EXPECT_FALSE(newcomer->KeepsProgress());
  newcomer->SetInt("Money", 3);
  EXPECT_EQ(newcomer->GetInt("Money", 0), 3);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find(fresh + " "), std::string::npos) << log.Lines()[0].text;
  EXPECT_NE(log.Lines()[0].text.find("full"), std::string::npos) << log.Lines()[0].text;
  for (const auto& entry : fs::directory_iterator(dir.File("new"))) {
    EXPECT_EQ(entry.path().filename().string().find(".corrupt-"), std::string::npos)
        << entry.path();
  }
}

}  // namespace
}  // namespace sv
