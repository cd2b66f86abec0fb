/*
 * Reports scores and achievement progress to the local game services and reads them back, often
 * through a second object opened on the same records file to play a restart. InitializeInstance
 * has to open the records before Authenticate can succeed, and reports are accepted only while the
 * player is signed in. The tests also cover pruning, the step limit, refused reports, a file that
 * can't be created and where the records file sits.
 */
#include "platform/desktop/local_game_services.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>

#include "tests/support/temp_dir.h"

namespace sv::testing {
namespace {

const std::vector<LeaderboardInfo> kBoards{{"board_distance", "Distance"},
                                           {"board_other", "Other"}};
// The last number is the step total. Zero marks an achievement that is unlocked in one go and
// takes no increments; the other one counts up to 1000.
const std::vector<AchievementInfo> kAchievements{
    {"ach_reach", "Reach", "Fly far in one run.", 0},
    {"ach_travel", "Travel", "Fly 1,000 km in all.", 1000},
};

class LocalGameServicesTest : public ::testing::Test {
 protected:
  // Opens the records as a new start of the game would.
  std::unique_ptr<LocalGameServices> Open(
      SignInInteractivity mode = SignInInteractivity::CanPromptAlways,
      SignInStatus* status = nullptr) {
    auto services =
        std::make_unique<LocalGameServices>(dir.File("records.db"), kBoards, kAchievements);
    services->InitializeInstance(GameServicesConfiguration::Builder().Build());
    // The status pointer may be null, for tests that don't care how the sign-in went.
    services->Authenticate(mode, [status](SignInStatus s) {
      if (status) *status = s;
    });
    return services;
  }
  // Hands the call a callback and returns what it was told. The callback writes to a local
  // variable, so it has to run before the call returns. The optional tells a refusal from no
  // answer at all, which fails the test.
  static bool Result(const std::function<void(GameServices::Done)>& call) {
    std::optional<bool> got;
    call([&](bool ok) { got = ok; });
    EXPECT_TRUE(got.has_value()) << "the answer comes at once";
    return got.value_or(false);
  }
  static LocalGameServices::AchievementState State(const LocalGameServices& s,
                                                   const std::string& id) {
    for (const auto& a : s.Achievements())
      if (a.info.id == id) return a;
    // An unknown id fails the test by name and returns an empty state, so the caller's own checks
    // can still run.
    ADD_FAILURE() << id;
    return {};
  }

  TempDir dir;
};

TEST_F(LocalGameServicesTest, ScoresAndAchievementsSurviveARestart) {
  {
    auto s = Open();
    ASSERT_TRUE(s->IsSignedIn());
    EXPECT_TRUE(Result([&](auto done) { s->ReportScore(124, "board_distance", done); }));
    EXPECT_TRUE(Result([&](auto done) { s->ReportScore(300, "board_distance", done); }));
    EXPECT_TRUE(Result([&](auto done) { s->ReportProgress("ach_reach", 100, done); }));
    EXPECT_TRUE(Result([&](auto done) { s->IncrementAchievement("ach_travel", 124, done); }));
  }
  // Starts as a value the test doesn't expect, so Success can only have come from the callback.
  SignInStatus status = SignInStatus::InternalError;
  auto s = Open(SignInInteractivity::NoPrompt, &status);
  EXPECT_EQ(status, SignInStatus::Success) << "a player who signed in before needs no prompt";
  EXPECT_EQ(s->BestScore("board_distance"), 300);
  auto top = s->TopScores("board_distance", 10);
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[1].score, 124);
  EXPECT_TRUE(State(*s, "ach_reach").unlocked);
  EXPECT_EQ(State(*s, "ach_travel").steps, 124);
  EXPECT_FALSE(State(*s, "ach_travel").unlocked);
}

// A long life of runs keeps only the rows the leaderboard can show: the best ones, the player's
// best first, pruned in the same write that adds a score; the file stays that way on reopening.
TEST_F(LocalGameServicesTest, KeepsOnlyTheBestRowsOfEachLeaderboard) {
  const int kept = LocalGameServices::kKeptScores;
  // Reports 57 scores more than are kept, so pruning has to happen 57 times over.
  const int reported = kept + 57;
  {
    auto s = Open();
    s->ReportScore(5, "board_other", {});
    // Scores in a scrambled order, each once: 0 .. reported-1.
    for (int i = 0; i < reported; ++i) {
      // As 37 is prime, the products run through every score once unless the number reported is a
      // multiple of 37. A new kKeptScores has to respect that, or scores would repeat and the
      // places below would be wrong.
      ASSERT_TRUE(
          Result([&](auto done) { s->ReportScore((i * 37) % reported, "board_distance", done); }));
    }
    EXPECT_EQ(s->TopScores("board_distance", reported).size(), static_cast<size_t>(kept));
  }
  auto s = Open();
  auto top = s->TopScores("board_distance", reported);
  ASSERT_EQ(top.size(), static_cast<size_t>(kept));
  // Scores 0 to 56 were dropped: the first place holds the highest score reported and the last
  // place holds 57.
  for (int i = 0; i < kept; ++i) EXPECT_EQ(top[i].score, reported - 1 - i) << "place " << i + 1;
  EXPECT_EQ(s->BestScore("board_distance"), reported - 1);
  // A low score still goes in, and goes straight out again; a best one stays.
  s->ReportScore(0, "board_distance", {});
  s->ReportScore(1000, "board_distance", {});
  top = s->TopScores("board_distance", reported);
  ASSERT_EQ(top.size(), static_cast<size_t>(kept));
  EXPECT_EQ(top.front().score, 1000);
  // The 0 never gets a place, while the 1000 takes the top and pushes out 57, so the lowest score
  // left is 58. This needs 1000 to be higher than every score reported before it.
  EXPECT_EQ(top.back().score, reported - kept + 1);
  EXPECT_EQ(s->TopScores("board_other", 10).size(), 1u) << "another board is left alone";
}

TEST_F(LocalGameServicesTest, IncrementsAddUpToTheTotalAndUnlockThere) {
  auto s = Open();
  // Nine times 111 is 999, one step short of the total, so the achievement must still be locked.
  for (int i = 0; i < 9; ++i) s->IncrementAchievement("ach_travel", 111, {});
  EXPECT_EQ(State(*s, "ach_travel").steps, 999);
  EXPECT_FALSE(State(*s, "ach_travel").unlocked);
  // The sum would be 1499; the steps stop at the total of 1000 and the achievement unlocks.
  s->IncrementAchievement("ach_travel", 500, {});
  EXPECT_EQ(State(*s, "ach_travel").steps, 1000);
  EXPECT_TRUE(State(*s, "ach_travel").unlocked);
  // Progress never goes back.
  s->ReportProgress("ach_travel", 10, {});
  EXPECT_TRUE(State(*s, "ach_travel").unlocked);
  EXPECT_EQ(State(*s, "ach_travel").steps, 1000);
}

TEST_F(LocalGameServicesTest, RefusesWhatThePlatformWouldRefuse) {
  auto s = Open();
  EXPECT_FALSE(Result([&](auto done) { s->ReportScore(5, "board_unknown", done); }));
  EXPECT_FALSE(Result([&](auto done) { s->ReportProgress("ach_unknown", 100, done); }));
  EXPECT_FALSE(Result([&](auto done) { s->IncrementAchievement("ach_reach", 1, done); }))
      << "not an incremental achievement";
  EXPECT_FALSE(Result([&](auto done) { s->IncrementAchievement("ach_travel", 0, done); }));
  EXPECT_FALSE(Result([&](auto done) { s->ReportProgress("ach_reach", -5, done); }));
  EXPECT_FALSE(State(*s, "ach_reach").unlocked);

  s->SignOut();
  EXPECT_FALSE(s->IsSignedIn());
  EXPECT_FALSE(Result([&](auto done) { s->ReportScore(5, "board_distance", done); }));
  EXPECT_FALSE(s->BestScore("board_distance").has_value());
  // Signed out stays signed out at the next start unless the player signs in again.
  SignInStatus status = SignInStatus::Success;
  // The first object is still open on the same file, so the sign-out must already have been stored
  // and not wait for its destructor.
  auto again = Open(SignInInteractivity::NoPrompt, &status);
  EXPECT_EQ(status, SignInStatus::NotAuthenticated);
  EXPECT_FALSE(again->IsSignedIn());
}

TEST_F(LocalGameServicesTest, ARecordsFileThatCannotBeMadeStopsTheSetUp) {
  // An ordinary file stands where the records' folder would have to be, so creating the database
  // fails whatever rights the user running the test has.
  std::string blocked = dir.File("a_file");
  FILE* file = std::fopen(blocked.c_str(), "w");
  ASSERT_NE(file, nullptr);
  std::fclose(file);
  LocalGameServices s(blocked + "/records.db", kBoards, kAchievements);
  EXPECT_THROW(s.InitializeInstance({}), std::runtime_error);
  std::optional<SignInStatus> status;
  // Authenticate must still answer after the failed set-up, as the game waits for its callback;
  // the empty optional would show a missing answer.
  s.Authenticate(SignInInteractivity::CanPromptAlways, [&](SignInStatus st) { status = st; });
  EXPECT_EQ(status, SignInStatus::InternalError);
  EXPECT_FALSE(s.IsSignedIn());
}

TEST(LocalGameServicesPath, SitsBesideTheProfile) {
  EXPECT_EQ(LocalGameServices::PathBesideProfile("/home/p/.local/share/starvane/profile.db"),
            "/home/p/.local/share/starvane/profile_game_services.db");
  // A profile path without a folder gives a records path without one, so both stay relative to the
  // same place.
  EXPECT_EQ(LocalGameServices::PathBesideProfile("mine.db"), "mine_game_services.db");
}

}  // namespace
}  // namespace sv::testing
