/*
 * Exercises the static Prefs calls in both of their states, with no store installed and with an
 * SQLite profile store behind them. Without a store, reads return the caller's default silently,
 * while writes are lost and log an error. With one, every call goes through to it. The installed
 * pointer is shared by the whole process, so the fixture clears it after each test.
 */
#include "engine/store/prefs.h"

#include <gtest/gtest.h>

#include "platform/sqlite/sqlite_profile_store.h"
#include "tests/platform/sqlite/profile_test_support.h"

namespace sv {
namespace {

using testing::LogCapture;
using testing::TempDir;

class PrefsTest : public ::testing::Test {
 protected:
  // The store belongs to the test, not to Prefs; clearing the pointer keeps the next test from
  // reaching a store that is already gone.
  void TearDown() override { Prefs::Install(nullptr); }

  TempDir dir;
  LogCapture log;
};

TEST_F(PrefsTest, WithoutStoreReadsDefaultAndEachWriteLogsOneError) {
  Prefs::Install(nullptr);
  EXPECT_EQ(Prefs::Store(), nullptr);
  EXPECT_EQ(Prefs::GetInt("CanVibrate", 1), 1);
  EXPECT_EQ(Prefs::GetInt("Money"), 0);
  EXPECT_EQ(Prefs::GetFloat("Highscore", 3.5f), 3.5f);
  EXPECT_EQ(Prefs::GetString("LastRewardDate", "today"), "today");
  EXPECT_FALSE(Prefs::HasKey("Money"));
  EXPECT_TRUE(log.Lines().empty());

  Prefs::SetInt("Money", 5);
  Prefs::SetFloat("Highscore", 1.0f);
  Prefs::SetString("Powerup1", "Shield");
  Prefs::DeleteKey("Ship2AttackDamage");
  // The failed credit has to be logged under the key it would have changed, "Gems", not under its
  // transaction id.
  EXPECT_EQ(Prefs::CreditOnce("GPA.1", "Gems", 25), CreditResult::Failed);
  // In the order of the five writes above, since the log is compared line by line.
  const char* keys[] = {"Money", "Highscore", "Powerup1", "Ship2AttackDamage", "Gems"};
  // Fatal on a mismatch, because the loop below indexes the log by position.
  ASSERT_EQ(log.Lines().size(), std::size(keys));
  for (size_t i = 0; i < std::size(keys); ++i) {
    EXPECT_EQ(log.Lines()[i].level, LogLevel::Error);
    // Searches with the quotes included, so a longer key that merely contains this one does not
    // match.
    EXPECT_NE(log.Lines()[i].text.find(std::string("\"") + keys[i] + "\""), std::string::npos)
        << log.Lines()[i].text;
  }
  EXPECT_EQ(Prefs::GetInt("Money"), 0);

  // Values written together are lost together, in one line that names them all.
  log.Clear();
  const ValueWrite values[] = {{"Money", 0}, {"Highscore", 0.0f}};
  EXPECT_FALSE(Prefs::SetValues(values));
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_NE(log.Lines()[0].text.find("\"Money, Highscore\""), std::string::npos)
      << log.Lines()[0].text;
}

TEST_F(PrefsTest, ForwardsToTheInstalledStore) {
  auto store = SqliteProfileStore::Open(dir.File("profile.db"));
  Prefs::Install(store.get());
  EXPECT_EQ(Prefs::Store(), store.get());

  Prefs::SetInt("Money", 120);
  Prefs::SetFloat("Highscore", 88.5f);
  Prefs::SetString("LastRewardDate", "12/23/2026");
  // Asks the store directly: reading back through Prefs alone would not show where the value went.
  EXPECT_EQ(store->GetInt("Money", 0), 120);
  EXPECT_EQ(Prefs::GetInt("Money"), 120);
  EXPECT_EQ(Prefs::GetFloat("Highscore"), 88.5f);
  EXPECT_EQ(Prefs::GetString("LastRewardDate"), "12/23/2026");
  EXPECT_EQ(Prefs::GetInt("CanVibrate", 1), 1);
  EXPECT_TRUE(Prefs::HasKey("Highscore"));
  Prefs::DeleteKey("Highscore");
  EXPECT_FALSE(store->HasKey("Highscore"));
  EXPECT_EQ(Prefs::CreditOnce("GPA.1", "Gems", 25), CreditResult::Credited);
  // The id marks the purchase as done, so a repeat adds nothing: the balance stays at 25 instead
  // of becoming 50.
  EXPECT_EQ(Prefs::CreditOnce("GPA.1", "Gems", 25), CreditResult::AlreadyCredited);
  EXPECT_EQ(Prefs::GetInt("Gems"), 25);
  const ValueWrite values[] = {{"Gems", 0}, {"Highscore", 2.5f}};
  EXPECT_TRUE(Prefs::SetValues(values));
  // The default of -1 tells a stored 0 from a missing key.
  EXPECT_EQ(store->GetInt("Gems", -1), 0);
  EXPECT_EQ(store->GetFloat("Highscore", -1), 2.5f);
  EXPECT_TRUE(log.Lines().empty());

  // Done while the store is still alive. The 120 written above is then out of reach, and the read
  // falls back to 0.
  Prefs::Install(nullptr);
  EXPECT_EQ(Prefs::GetInt("Money"), 0);
}

}  // namespace
}  // namespace sv
