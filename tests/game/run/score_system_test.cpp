/*
 * Checks how ScoreSystem turns play time into distance, shows it beside the wallet and the best,
 * and passes it on to the profile and the game services. Two plain tests first fix the two ways a
 * distance is rounded: the text takes halves away from zero, the leaderboard takes them to the
 * even number. The other tests build a Records, which sets up the services and the stored best
 * before the scene loads; they then write Score or Prefs by hand, step frames and read texts,
 * Prefs, service state or log lines.
 */
#include "game/run/score_system.h"

#include <gtest/gtest.h>

#include <memory>

#include "engine/ui/text.h"
#include "flight_fixture.h"
#include "game/run/distance_format.h"
#include "game/services/gp_resources.h"
#include "game_services_fixture.h"
#include "tests/support/log_capture.h"

namespace sv::testing {
namespace {

TEST(DistanceFormat, ShowsWholeKmWithHalvesAwayFromZero) {
  // The first entry names std::pair, which fixes the type of the list; the bare braces after it
  // convert to that type. The value is rounded once, so 2.4999 gives 2, and -0.4 gives 0 with no
  // minus sign.
  for (auto [km, text] : {std::pair{0.0, "0"},
                          {0.49, "0"},
                          {0.5, "1"},
                          {10.5, "11"},
                          {11.5, "12"},
                          {123.4, "123"},
                          {2.4999, "2"},
                          {99.5, "100"},
                          {-0.4, "0"},
                          {-2.5, "-3"}}) {
    EXPECT_EQ(FormatF0(km), text) << km;
  }
}

TEST(DistanceFormat, ReportsWholeKmWithHalvesToEven) {
  // 123.5 and 122.5 go to their even neighbours 124 and 122, while 2.51 is past the half and gives
  // 3.
  for (auto [km, whole] : {std::pair{123.5, int64_t{124}},
                           {122.5, 122},
                           {0.5, 0},
                           {1.5, 2},
                           {2.5, 2},
                           {2.51, 3},
                           {122.49, 122},
                           {0.0, 0},
                           {7.0, 7}}) {
    EXPECT_EQ(RoundHalfToEven(km), whole) << km;
  }
}

class Records {
 public:
  explicit Records(float storedBest = 0, bool signedIn = false) {
    // Comes before the scene is built, so the game starts signed in; otherwise services stays
    // null, and only tests that pass signedIn may read it.
    if (signedIn) services = std::make_unique<InstalledGameServices>();
    best = storedBest;
    // Stored before the scene loads, as the best of an earlier run would be.
    f = std::make_unique<FlightFixture>(
        [this](GameContent&) { Prefs::SetFloat(profile_keys::kHighscore, best); });
    score = f->Scripts().GetComponent<ScoreSystem>();
  }
  void ShowGameOver() { f->Manager().gameoverCanvas->SetActive(true); }

  // Declared ahead of the fixture because members are destroyed in reverse order: the services
  // must outlive the scene that uses them.
  std::unique_ptr<InstalledGameServices> services;
  float best = 0;
  std::unique_ptr<FlightFixture> f;
  ScoreSystem* score = nullptr;
};

TEST(ScoreSystem, DistanceGrowsOneKmPerSecondOfPlayOnly) {
  Records r;
  r.f->driver.Run(60);
  EXPECT_FLOAT_EQ(r.score->Score, 0) << "nothing accrues on the main menu";
  EXPECT_EQ(r.score->ScoreText->text, "Score: 0km");
  r.f->StartRun();
  r.f->Controller().SetInvincible(true);  // a hit would end the run and freeze the clock
  float start = r.score->Score;
  r.f->driver.Run(630);
  // 630 frames at 60 a second make 10.5 s, hence 10.5 km.
  EXPECT_NEAR(r.score->Score - start, 10.5f, 1e-3);
  r.score->Score = 10.5f;
  r.f->driver.Step();
  EXPECT_EQ(r.score->ScoreText->text, "Score: 11km");

  // Paused: the frame time follows the time scale.
  r.f->engine.time.timeScale = 0;
  float paused = r.score->Score;
  r.f->driver.Run(60);
  EXPECT_FLOAT_EQ(r.score->Score, paused);
  r.f->engine.time.timeScale = 1;

  // Frozen at the final death.
  r.score->canRecordScore = false;
  // The time scale is 1 again here, so only canRecordScore can be holding the score.
  r.f->driver.Run(60);
  EXPECT_FLOAT_EQ(r.score->Score, paused);
}

TEST(ScoreSystem, ShowsTheWalletWithItsIcons) {
  Records r;
  Prefs::SetInt(profile_keys::kMoney, 1234);
  Prefs::SetInt(profile_keys::kGems, 7);
  r.f->driver.Step();
  EXPECT_EQ(r.score->MoneyText->text, "1234 <sprite=0>");
  EXPECT_EQ(r.score->CashText->text, "7 <sprite=1>");
}

TEST(ScoreSystem, ANewBestIsStoredAndShownInYellowAtGameOver) {
  Records r(120);
  r.f->driver.Step();
  EXPECT_EQ(r.score->HighScoreText->text, "Highscore: 120km");
  r.f->StartRun();
  r.score->Score = 123.4f;
  r.ShowGameOver();
  r.f->driver.Run(3);
  EXPECT_EQ(r.score->GameOverHighScoreText->text, "NEW Highscore: 123km!");
  EXPECT_EQ(r.score->GameOverHighScoreText->color, ScoreSystem::kNewHighscoreColor);
  // Only the text is rounded to 123; the profile keeps the fraction.
  EXPECT_FLOAT_EQ(Prefs::GetFloat(profile_keys::kHighscore, 0), 123.4f);
  EXPECT_FALSE(r.score->HighScoreText->gameObject().ActiveSelf());
  EXPECT_FALSE(r.score->ScoreText->gameObject().ActiveSelf());
  EXPECT_EQ(r.score->GameOverScoreText->text, "Score: 0km") << "the in-run text as it stood";
}

TEST(ScoreSystem, ARunBelowTheBestLeavesItWhite) {
  Records r(120);
  r.f->StartRun();
  r.score->Score = 100;
  r.ShowGameOver();
  r.f->driver.Run(2);
  EXPECT_EQ(r.score->GameOverHighScoreText->text, "Highscore: 120km");
  EXPECT_EQ(r.score->GameOverHighScoreText->color, Color::White());
  EXPECT_FLOAT_EQ(Prefs::GetFloat(profile_keys::kHighscore, 0), 120);
}

TEST(ScoreSystem, ReportsOnlyTheHighestReachPassedOnEveryFrame) {
  Records r(0, true);
  ASSERT_TRUE(Social::IsSignedIn());
  const GPResources& ids = GPResources::Values();
  r.f->StartRun();
  LogCapture log;
  r.score->Score = 180;
  // Holds the score at 180 for the four frames, so the 150 km reach is reported four times; 50 and
  // 100 are passed too but stay locked, as only the highest counts.
  r.score->canRecordScore = false;
  r.f->driver.Run(4);
  EXPECT_EQ(log.Matching(LogLevel::Debug, {"progress", ids.achievement_reach_150km}).size(), 4u);
  EXPECT_TRUE(r.services->State(ids.achievement_reach_150km).unlocked);
  for (const std::string* other : {&ids.achievement_reach_50km, &ids.achievement_reach_100km,
                                   &ids.achievement_reach_200km, &ids.achievement_reach_250km}) {
    EXPECT_FALSE(r.services->State(*other).unlocked) << *other;
  }
  // Recording is still off, so the score stays at exactly 50 and tests the strict comparison; the
  // log is cleared of the four earlier lines.
  r.score->Score = 50;
  log.Clear();
  r.f->driver.Run(2);
  EXPECT_TRUE(log.Matching(LogLevel::Debug, {"progress"}).empty()) << "50 km is not above 50";
}

TEST(ScoreSystem, TheRunsDistanceGoesToTheLeaderboardWithHalvesToEven) {
  Records r(0, true);
  const GPResources& ids = GPResources::Values();
  r.f->driver.Step();
  LogCapture log;
  r.score->Score = 123.5f;
  r.score->ReportDistance();
  EXPECT_EQ(r.services->services->BestScore(ids.leaderboard_distance_leaderboard), 124);
  EXPECT_EQ(
      log.Matching(LogLevel::Info, {"Reported Score of '124km' to Google Play Leaderboard"}).size(),
      1u);
  EXPECT_EQ(r.services->State(ids.achievement_travel_1000km).steps, 124);
  EXPECT_EQ(r.services->State(ids.achievement_travel_5000km).steps, 124);
  EXPECT_EQ(r.services->State(ids.achievement_travel_10000km).steps, 124);

  r.score->Score = 122.5f;
  r.score->ReportDistance();
  auto top = r.services->services->TopScores(ids.leaderboard_distance_leaderboard, 5);
  // Both reports are kept, best first: 124 and then 122, where the text rule would give 123 for
  // 122.5. The travel achievements add up the rounded values, 124 + 122 = 246.
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[1].score, 122);
  EXPECT_EQ(r.services->State(ids.achievement_travel_1000km).steps, 246);
}

TEST(ScoreSystem, NothingIsReportedWhileNotSignedIn) {
  Records r(0, false);
  ASSERT_FALSE(Social::IsSignedIn());
  r.f->driver.Step();
  LogCapture log;
  r.score->Score = 300;
  r.score->ReportDistance();
  r.f->driver.Run(2);
  EXPECT_TRUE(log.Matching(LogLevel::Info, {"Reported Score"}).empty());
}

}  // namespace
}  // namespace sv::testing
