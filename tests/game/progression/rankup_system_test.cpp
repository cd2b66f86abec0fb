/*
 * Exercises the rank screen from the end of a run until the player leaves it. EndRun stores rank,
 * EXP, coins and gems at once; the bar then replays that result after a start delay, stopping at
 * every new rank for its presentation. The tests therefore check Prefs straight after EndRun and
 * again after the fill, where nothing may have changed. Later tests cover fill speed, vibration,
 * the fade out, the random video offer and the achievements. Prefs are written before Open or
 * EndRun, so that the screen starts from them.
 */
#include "game/progression/rankup_system.h"

#include <gtest/gtest.h>

#include <numeric>

#include "engine/core/log.h"
#include "engine/services/game_services.h"
#include "game/services/gp_resources.h"
#include "game/services/haptic_feedback.h"
#include "game/tutorials/tutorial_game.h"
#include "tests/game/progression/rank_screen_fixture.h"
#include "tests/game/run/game_services_fixture.h"
#include "tests/support/fake_rewarded_video.h"

namespace sv::testing {
namespace {

class RankScreen : public RankScreenFixture {};

// The stored result is written the moment the run's EXP arrives, before any frame.
struct StoreCase {
  const char* name;
  // The first three values are the state before the run and its EXP; the next line is what must be
  // stored. EXP left over at rank 30 is paid as one coin each.
  int rank, exp, runExp;
  int storedRank, storedExp, coinsBeyondTop;
};

class RankStoring : public RankScreen, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(RankStoring, StoresAtOnceAndTheFillEndsOnTheStoredRank) {
  const StoreCase& c = GetParam();
  Prefs::SetInt("Rank", c.rank);
  Prefs::SetInt("CurrentEXP", c.exp);
  Prefs::SetInt("Money", 1000);
  Prefs::SetInt("Gems", 10);
  Open();
  EndRun(c.runExp);
  // The fallback of -1 is no legal rank or EXP, so a key that was never written cannot pass for a
  // stored 0.
  EXPECT_EQ(Prefs::GetInt("Rank", -1), c.storedRank);
  EXPECT_EQ(Prefs::GetInt("CurrentEXP", -1), c.storedExp);
  EXPECT_EQ(rank->totalCoinsEarnt, c.coinsBeyondTop);
  EXPECT_FALSE(gameOver->ActiveSelf()) << "the rank screen hides the game-over screen";
  // Every rank's rewards and the coins beyond the top are stored with the rank.
  auto [coins, gems] = RewardsBetween(c.rank, c.storedRank);
  EXPECT_EQ(Prefs::GetInt("Money", 0), 1000 + coins + c.coinsBeyondTop);
  EXPECT_EQ(Prefs::GetInt("Gems", 0), 10 + gems);

  Played played = PlayFill(1.0f / 60);
  ASSERT_TRUE(rank->FillEnded());
  // Lists the ranks after the starting one, up to the stored one: from 0 to 2 it is {1, 2}, and
  // with no rank gained it is empty.
  std::vector<int> expected(static_cast<size_t>(c.storedRank - std::min(c.rank, 30)));
  std::iota(expected.begin(), expected.end(), c.rank + 1);
  EXPECT_EQ(played.ranksPresented, expected);
  EXPECT_EQ(Prefs::GetInt("Money", 0), 1000 + coins + c.coinsBeyondTop)
      << "the replay pays nothing";
  EXPECT_EQ(Prefs::GetInt("Gems", 0), 10 + gems);
  EXPECT_EQ(rank->currentRank, c.storedRank);
  // Below the top the fill must stop on the leftover EXP; at rank 30 only the rank itself is
  // compared.
  if (c.storedRank < 30) {
    EXPECT_FLOAT_EQ(rank->currentEXP, static_cast<float>(c.storedExp));
  }
  EXPECT_EQ(Prefs::GetInt("Rank", -1), c.storedRank) << "the replay stores nothing";
}

// Rank 0 takes 50 EXP and rank 1 takes 300, so 40 + 400 = 440 leaves 90 at rank 2. Rank 29 takes
// 7300, so 7299 + 10 is 9 over, paid as coins. All thirty ranks together take 110250, which leaves
// 50 coins of 110300.
INSTANTIATE_TEST_SUITE_P(
    Cases, RankStoring,
    ::testing::Values(StoreCase{"FiftyFromNothingIsRankOne", 0, 0, 50, 1, 0, 0},
                      StoreCase{"TwoRanksAndNinetyOver", 0, 40, 400, 2, 90, 0},
                      StoreCase{"TopRankPaysTheRestAsCoins", 29, 7299, 10, 30, 0, 9},
                      StoreCase{"AtTheTopEverythingIsCoins", 30, 0, 500, 30, 0, 500},
                      StoreCase{"NoEXPChangesNothing", 3, 120, 0, 3, 120, 0},
                      StoreCase{"AllThirtyInOneRun", 0, 0, 110300, 30, 0, 50}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RankScreen, LabelsAndBarStartFromTheStoredRank) {
  Prefs::SetInt("Rank", 2);
  Prefs::SetInt("CurrentEXP", 100);
  Open();
  EndRun(120);
  EXPECT_EQ(rank->ExpAmountLabel(), "+120XP");
  EXPECT_EQ(rank->RankLabel(), "<sprite=2>RANK 2");
  // Rank 2 takes 550 EXP. The bar still stands at the old 100, although 220 is already stored,
  // because the fill has not begun.
  EXPECT_FLOAT_EQ(rank->BarMaxValue(), 550);
  EXPECT_FLOAT_EQ(rank->BarValue(), 100);
  EXPECT_TRUE(rank->canLevelUpGO->ActiveSelf());
  EXPECT_FALSE(rank->maxLevelReachedGO->ActiveSelf());
}

// The coins are stored with the rank, so a game closed during the start delay keeps them; the
// delayed fill that ends at once pays nothing more.
TEST_F(RankScreen, AtTheTopTheCoinsShowAndArePaidAtOnceAndTheDelayedFillEndsWithoutPaying) {
  Prefs::SetInt("Rank", 30);
  Prefs::SetInt("Money", 40);
  Open();
  EndRun(500);
  EXPECT_FALSE(rank->canLevelUpGO->ActiveSelf());
  EXPECT_TRUE(rank->maxLevelReachedGO->ActiveSelf());
  EXPECT_EQ(rank->MaxLevelCoinLabel(), "+500<sprite=0>");
  EXPECT_EQ(Prefs::GetInt("Money", 0), 540);
  Step(50);  // within the start delay
  EXPECT_FALSE(rank->FillEnded());
  // Together with the 50 frames above this passes the start delay. At rank 30 there is nothing to
  // fill, so the end follows directly.
  Step(20);
  EXPECT_TRUE(rank->FillEnded());
  Step(60);
  EXPECT_EQ(Prefs::GetInt("Money", 0), 540) << "paid once";
}

TEST_F(RankScreen, TopRankReachedInTheRunShowsTheCoinsWhenTheFillEnds) {
  Prefs::SetInt("Rank", 29);
  Prefs::SetInt("CurrentEXP", 7299);
  Open();
  EndRun(10);
  // The top is already stored here, but the screen still shows the state before the run; it
  // switches only once the replay gets there.
  EXPECT_FALSE(rank->maxLevelReachedGO->ActiveSelf());
  PlayFill(1.0f / 60);
  EXPECT_TRUE(rank->maxLevelReachedGO->ActiveSelf());
  EXPECT_FALSE(rank->canLevelUpGO->ActiveSelf());
  EXPECT_EQ(rank->MaxLevelCoinLabel(), "+9<sprite=0>");
  EXPECT_EQ(rank->RankLabel(), "<sprite=30>RANK 30");
}

// Whatever the frame times and however often Continue is tapped, every rank reached is
// presented once, in order, and its rewards are paid once.
struct FrameCase {
  const char* name;
  // Seconds per frame, followed by how often PlayFill taps Continue; the untapped cases pass 0.
  float dt;
  int tapEvery;
};

class RankFillTiming : public RankScreen, public ::testing::WithParamInterface<FrameCase> {};

TEST_P(RankFillTiming, EveryRankIsPresentedAndPaidOnce) {
  const FrameCase& c = GetParam();
  // Three runs: all thirty ranks with EXP to spare, a short climb of two ranks, and a start in the
  // middle with a partly filled bar.
  for (auto [startRank, startExp, runExp] :
       {std::tuple{0, 0, 110300}, std::tuple{0, 40, 400}, std::tuple{5, 1200, 6000}}) {
    SCOPED_TRACE("from rank " + std::to_string(startRank) + " with " + std::to_string(runExp));
    // Prefs outlive a pass of this loop, so all four values are reset before the scene opens
    // again.
    Prefs::SetInt("Rank", startRank);
    Prefs::SetInt("CurrentEXP", startExp);
    Prefs::SetInt("Money", 0);
    Prefs::SetInt("Gems", 0);
    Open();
    EndRun(runExp);
    int stored = Prefs::GetInt("Rank", -1);
    int storedExp = Prefs::GetInt("CurrentEXP", -1);
    Played played = PlayFill(c.dt, c.tapEvery);
    ASSERT_TRUE(rank->FillEnded()) << played.frames << " frames";
    std::vector<int> expected(static_cast<size_t>(stored - startRank));
    std::iota(expected.begin(), expected.end(), startRank + 1);
    EXPECT_EQ(played.ranksPresented, expected);
    auto [coins, gems] = RewardsBetween(startRank, stored);
    // The first run goes 50 EXP past the top, so its expected money includes totalCoinsEarnt as
    // well as the rank rewards.
    EXPECT_EQ(Prefs::GetInt("Money", 0), coins + rank->totalCoinsEarnt);
    EXPECT_EQ(Prefs::GetInt("Gems", 0), gems);
    EXPECT_EQ(rank->currentRank, stored);
    if (stored < 30) {
      EXPECT_FLOAT_EQ(rank->BarValue(), static_cast<float>(storedExp));
    }
  }
}

// The frame times range from far below a normal frame to 3 seconds, where a single frame could
// carry the fill across several ranks if it were not held back.
INSTANTIATE_TEST_SUITE_P(Frames, RankFillTiming,
                         ::testing::Values(FrameCase{"LongestFrames", 0.1f, 0},
                                           FrameCase{"LongestFramesTapped", 0.1f, 1},
                                           FrameCase{"FramesLongerThanTheClamp", 3.0f, 2},
                                           FrameCase{"SixtyPerSecond", 1.0f / 60, 7},
                                           FrameCase{"TinyFrames", 0.0007f, 0},
                                           FrameCase{"TinyFramesTapped", 0.0007f, 25}),
                         [](const auto& info) { return std::string(info.param.name); });

// Stands in for the device and keeps the length of every vibration, so a test can count them and
// check their duration.
class RecordingVibrator : public Vibrator {
 public:
  void Vibrate(long long milliseconds) override { calls.push_back(milliseconds); }
  void Cancel() override {}
  std::vector<long long> calls;
};

TEST_F(RankScreen, ContinueSpeedsTheFillUntilTheNextRankAndStopsTheVibration) {
  RecordingVibrator vibrator;
  HapticFeedback::Install(&vibrator);
  Prefs::SetInt("Rank", 0);
  Open();
  EndRun(2000);  // rank 0 (50) and rank 1 (300) are crossed early in the fill
  Step(61);      // the start delay has passed; the fill runs at normal speed
  ASSERT_TRUE(rank->isUpdatingProgressBar);
  ASSERT_TRUE(driver->RunUntil([&] { return rankupCanvas->ActiveSelf(); }, 600));  // rank 1
  ASSERT_EQ(rankingUp->newRank, 1);
  EXPECT_FLOAT_EQ(rank->fillSpeedMultiplier, 1);
  EXPECT_FALSE(vibrator.calls.empty());
  // Compares with a list of equal length filled with 10, which means every vibration lasted 10
  // milliseconds.
  EXPECT_EQ(vibrator.calls, std::vector<long long>(vibrator.calls.size(), 10));
  // Taps through however many screens this rank has, so the test does not depend on its cards or
  // rewards.
  while (rankupCanvas->ActiveSelf()) {
    rankingUp->Button_Continue();
    Step();
  }
  rank->Button_Continue();
  rank->Button_Continue();  // a second tap while filling changes nothing
  // Counted after both taps, so that only vibrations from the next frame can raise it.
  size_t before = vibrator.calls.size();
  Step(1);
  EXPECT_FLOAT_EQ(rank->fillSpeedMultiplier, 5);
  EXPECT_EQ(vibrator.calls.size(), before) << "the fast fill does not vibrate";
  EXPECT_FALSE(rank->FillEnded());

  ASSERT_TRUE(driver->RunUntil([&] { return rankupCanvas->ActiveSelf(); }, 600));  // rank 2
  EXPECT_EQ(rankingUp->newRank, 2);
  // canContinue is what the first tap raised. It must drop at each new rank, or the next stretch
  // would start at five times the speed.
  EXPECT_FALSE(rank->canContinue) << "a new rank ends the fast fill";
  while (rankupCanvas->ActiveSelf()) {
    rankingUp->Button_Continue();
    Step();
  }
  before = vibrator.calls.size();
  Step(1);
  EXPECT_FLOAT_EQ(rank->fillSpeedMultiplier, 1);
  // At normal speed this one frame of filling gives exactly one vibration.
  EXPECT_EQ(vibrator.calls.size(), before + 1);
  // The installed pointer refers to a local of this test, so it is cleared before the local goes
  // away.
  HapticFeedback::Install(nullptr);
}

TEST_F(RankScreen, ContinueLeavesOnlyAfterTheFillEndedAndOnlyOnce) {
  Prefs::SetInt("Rank", 30);
  Prefs::SetInt("Money", 0);
  Open();
  EndRun(500);
  rank->Button_Continue();  // fast fill
  rank->Button_Continue();  // the fill has not run its end yet: the screen stays
  // Waits longer than a whole fade, in frames at 60 per second. Had the second tap started to
  // leave, the canvas would be gone by now.
  Step(LevelLoader::Instance()->transitionTime * 60 + 5);
  EXPECT_TRUE(rankCanvas->ActiveSelf());
  Step(10);  // the start delay is over and the fill ends
  ASSERT_TRUE(rank->FillEnded());
  EXPECT_EQ(Prefs::GetInt("Money", 0), 500);

  auto* tutorial = Script<Tutorial_Game>();
  // Marks the shop tutorial as not yet passed, which together with a rank above 0 opens the shop
  // gate.
  Prefs::SetInt("TutorialPassed_Shop", 0);
  rank->Button_Continue();
  rank->Button_Continue();  // a tap during the fade does not leave twice
  // Stops two frames short of the dark point; the four frames after it end two frames past it.
  // This pins the moment of leaving without relying on an exact frame.
  Step(static_cast<uint64_t>(LevelLoader::Instance()->transitionTime * 60) - 2);
  EXPECT_TRUE(rankCanvas->ActiveSelf()) << "the screen is left at the dark point of the fade";
  Step(4);
  EXPECT_FALSE(rankCanvas->ActiveSelf());
  EXPECT_TRUE(gameOver->ActiveSelf()) << "without a video the game-over screen follows";
  EXPECT_TRUE(tutorial->ShopGateOpen()) << "a ranked player who never saw the shop is led there";
  Step(120);
  EXPECT_TRUE(tutorial->ShopGateOpen());
}

// Leaving the rank screen draws from the game's seeded source: two times in three the offer is
// asked (and shows when a video is ready), otherwise the game-over screen follows directly.
class RankScreenWithVideos : public RankScreen {
 protected:
  ScopedFakeRewardedVideo network;  // outlives the scene's ad manager
};

TEST_F(RankScreenWithVideos, LeavingDrawsTheOfferTwoTimesInThree) {
  // The draw must not depend on whether a video is ready; only what is shown may differ.
  for (bool videoReady : {false, true}) {
    SCOPED_TRACE(videoReady ? "a video is ready" : "no video");
    network.fake.loaded = videoReady;
    Prefs::SetInt("Money", 500);
    Open();
    Step();
    int asked = 0, shown = 0;
    constexpr int kSeeds = 900;
    for (int seed = 1; seed <= kSeeds; ++seed) {
      // Seeding right before leaving makes each pass one independent and repeatable draw.
      engine->random.Seed(static_cast<uint64_t>(seed));
      // Undoes what the previous pass left behind. With 500 coins in Prefs and 0 at the start, an
      // offer that is asked measures 500; the -1 survives only if it was not asked.
      offer->initialCoins = 0;
      offer->earntCoins = -1;
      offer->gameObject().SetActive(false);
      gameOver->SetActive(false);
      rankCanvas->SetActive(true);
      rank->DisableRankUI();
      ASSERT_FALSE(rankCanvas->ActiveSelf());
      if (offer->earntCoins == 500) ++asked;  // the offer measured the run's coins
      bool offered = offer->gameObject().ActiveSelf();
      shown += offered;
      ASSERT_NE(offered, gameOver->ActiveSelf()) << "the offer or the game-over screen";
    }
    // Two thirds of 900 is 600. The limits allow 541 to 656, about four standard deviations (14
    // each) to either side.
    double share = static_cast<double>(asked) / kSeeds;
    EXPECT_GT(share, 0.60);
    EXPECT_LT(share, 0.73);
    // Without a video the offer is still asked just as often, but never appears.
    EXPECT_EQ(shown, videoReady ? asked : 0);
  }
}

TEST_F(RankScreen, NoRankReachedMeansNoShopGateWhicheverWayTheDrawGoes) {
  // The shop tutorial is still open here, so rank 0 alone has to keep the gate shut.
  Prefs::SetInt("TutorialPassed_Shop", 0);
  Prefs::SetInt("Rank", 0);
  Open();
  for (int seed = 1; seed <= 30; ++seed) {
    engine->random.Seed(static_cast<uint64_t>(seed));
    rank->DisableRankUI();
  }
  EXPECT_FALSE(Script<Tutorial_Game>()->ShopGateOpen());
}

}  // namespace
}  // namespace sv::testing

namespace sv::testing {
namespace {

class RankAchievements : public RankScreenFixture {
 protected:
  InstalledGameServices services;  // built before the scene, which signs in to it
  // Reads the state held by the installed service, not a flag of the game.
  bool Unlocked(const std::string& id) const { return services.State(id).unlocked; }
};

TEST_F(RankAchievements, ExperienceCollectorNeedsARunAboveOneThousand) {
  const GPResources& ids = GPResources::Values();
  Open();
  // Without a sign-in nothing could unlock, and the checks for a locked achievement would pass for
  // the wrong reason.
  ASSERT_TRUE(Social::IsSignedIn());
  // Exactly 1000 is the last value that does not count; 1001 is the first that does.
  EndRun(1000);
  EXPECT_FALSE(Unlocked(ids.achievement_experience_collector));
  EndRun(1001);
  EXPECT_TRUE(Unlocked(ids.achievement_experience_collector));
}

// A stored rank and the achievements that leaving the screen must unlock for it.
struct LeaveCase {
  int rank;
  bool halfway, maxed;
};

class RankAchievementsOnLeaving : public RankAchievements,
                                  public ::testing::WithParamInterface<LeaveCase> {};

TEST_P(RankAchievementsOnLeaving, FollowTheStoredRank) {
  const GPResources& ids = GPResources::Values();
  Prefs::SetInt("Rank", GetParam().rank);
  Open();
  ASSERT_TRUE(Social::IsSignedIn());
  // Leaves directly, with no run played, so the stored rank is the only input.
  rank->DisableRankUI();
  EXPECT_EQ(Unlocked(ids.achievement_halfway_there), GetParam().halfway);
  EXPECT_EQ(Unlocked(ids.achievement_maxed_out), GetParam().maxed);
}

// Both edges are covered: 15 is not yet past halfway and 16 is, 29 is not the top and 30 is.
// Leaving at 30 unlocks only the top achievement, not the halfway one as well.
INSTANTIATE_TEST_SUITE_P(Ranks, RankAchievementsOnLeaving,
                         ::testing::Values(LeaveCase{15, false, false}, LeaveCase{16, true, false},
                                           LeaveCase{29, true, false}, LeaveCase{30, false, true}));

}  // namespace
}  // namespace sv::testing
