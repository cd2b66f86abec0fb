/*
 * Runs the double-coins offer inside the real game scene, with a fake video network standing in
 * for the ad. Each test sets a balance at the run's start and a later one, calls Show, then
 * presses the offer's buttons and steps through the fade. Results are read from the stored Money
 * value, from which screen is active, and from the text on screen. Coin tracking has to begin
 * before the balance rises, because the earnings are the difference between the two.
 */
#include "game/progression/double_coins_system.h"

#include <gtest/gtest.h>

#include "engine/core/log.h"
#include "engine/ui/text.h"
#include "game/tutorials/tutorial_game.h"
#include "tests/game/progression/rank_screen_fixture.h"
#include "tests/support/fake_rewarded_video.h"

namespace sv::testing {
namespace {

// The offer after the rank screen, with a rewarded-video network the test drives.
class DoubleCoinsOffer : public RankScreenFixture {
 protected:
  // The order matters: Money holds the starting balance when tracking begins and is raised only
  // afterwards, so 100 then 140 counts as 40 earned. The game-over screen is switched off last, so
  // finding it active later shows that the offer's flow opened it.
  void OpenWithCoins(int atRunStart, int now) {
    Prefs::SetInt("Money", atRunStart);
    Open();
    Step();  // the ad manager starts and the offer hides itself
    offer->StartCoinTracking();
    Prefs::SetInt("Money", now);
    gameOver->SetActive(false);
  }
  bool Offered() const { return offer->gameObject().ActiveSelf(); }
  // Turns transitionTime into frames at 60 a second, plus two spare so the fade is over: 0.5 would
  // give 32 frames.
  void Fade() { Step(static_cast<uint64_t>(LevelLoader::Instance()->transitionTime * 60) + 2); }
  bool ShopGateOpen() const { return Script<Tutorial_Game>()->ShopGateOpen(); }

  ScopedFakeRewardedVideo network;
};

TEST_F(DoubleCoinsOffer, OfferedFromTwentyFiveCoinsWhenAVideoIsReady) {
  struct Case {
    int gained;
    bool videoLoaded;
    bool offered;
  };
  // 24 and 25 sit on either side of the threshold, and 300 without a video shows that coins alone
  // are not enough.
  for (Case c : {Case{24, true, false}, Case{25, true, true}, Case{300, true, true},
                 Case{300, false, false}, Case{0, true, false}}) {
    SCOPED_TRACE(std::to_string(c.gained) + (c.videoLoaded ? " with a video" : " without"));
    network.fake.loaded = c.videoLoaded;
    OpenWithCoins(100, 100 + c.gained);
    offer->Show(false);
    EXPECT_EQ(Offered(), c.offered);
    EXPECT_EQ(gameOver->ActiveSelf(), !c.offered) << "no offer goes straight to game over";
    EXPECT_EQ(offer->earntCoins, c.gained);
    if (c.offered) {
      EXPECT_EQ(offer->doubledCoinsText->text, "EXTRA " + std::to_string(c.gained) + "<sprite=0>?");
    }
  }
}

TEST_F(DoubleCoinsOffer, AWatchedVideoPaysTheRunsCoinsOnceThenTheGameOverScreenOpens) {
  OpenWithCoins(100, 140);
  offer->Show(false);
  ASSERT_TRUE(Offered());
  offer->Button_WatchAd();
  ASSERT_TRUE(network.fake.onScreen);
  // Closing with true counts as watched, so the 40 earned are paid again: 140 + 40 = 180.
  network.fake.Close(true);
  EXPECT_EQ(Prefs::GetInt("Money", 0), 180);
  offer->Button_WatchAd();  // a second tap while the fade runs shows nothing more
  // Should the second tap open a video after all, it is watched to the end, so a double payment
  // would show up in the balance below.
  if (network.fake.onScreen) network.fake.Close(true);
  Fade();
  EXPECT_EQ(Prefs::GetInt("Money", 0), 180);
  EXPECT_FALSE(Offered());
  EXPECT_TRUE(gameOver->ActiveSelf());
}

TEST_F(DoubleCoinsOffer, AVideoClosedEarlyPaysNothingAndTheOfferStaysUntilDeclined) {
  OpenWithCoins(0, 60);
  offer->Show(false);
  offer->Button_WatchAd();
  network.fake.Close(false);
  // Waits a full transition, so an offer that wrongly began to leave would be hidden by the check
  // below.
  Fade();
  EXPECT_EQ(Prefs::GetInt("Money", 0), 60);
  EXPECT_TRUE(Offered());
  offer->Button_No();
  Fade();
  EXPECT_FALSE(Offered());
  EXPECT_TRUE(gameOver->ActiveSelf());
  EXPECT_EQ(Prefs::GetInt("Money", 0), 60);
}

TEST_F(DoubleCoinsOffer, TheShopGateOpensBehindTheOfferOnlyWhenAskedFor) {
  for (bool shopTutorial : {false, true}) {
    SCOPED_TRACE(shopTutorial);
    OpenWithCoins(0, 60);
    offer->Show(shopTutorial);
    offer->Button_No();
    Fade();
    EXPECT_EQ(ShopGateOpen(), shopTutorial);
    EXPECT_TRUE(gameOver->ActiveSelf());
  }
}

TEST_F(DoubleCoinsOffer, RankRewardsPaidOnTheRankScreenAreDoubledToo) {
  OpenWithCoins(0, 30);  // 30 coins picked up in the run
  // The run ends after tracking began, so the rank's coins count as earned. With a reward of 100
  // the offer is for 30 + 100 = 130, and the final balance is 260.
  EndRun(50);            // rank 1, which pays 100 coins
  PlayFill(1.0f / 60);
  int reward = RewardsBetween(0, 1).first;
  ASSERT_EQ(Prefs::GetInt("Money", 0), 30 + reward);
  offer->Show(false);
  ASSERT_TRUE(Offered());
  EXPECT_EQ(offer->earntCoins, 30 + reward);
  offer->Button_WatchAd();
  network.fake.Close(true);
  EXPECT_EQ(Prefs::GetInt("Money", 0), 2 * (30 + reward));
}

// The game-over screen names the coins the run earned, and their doubling after a watched video.
TEST_F(DoubleCoinsOffer, TheGameOverScreenShowsTheRunsCoinsAndTheirDoubling) {
  struct Case {
    bool watched;
    const char* line;
  };
  // The line names only the 40 earned, not the 100 held before the run.
  for (Case c : {Case{false, "COINS  +40 <sprite=0>"},
                 Case{true, "COINS  +40 <sprite=0>  x2  =  +80 <sprite=0>"}}) {
    SCOPED_TRACE(c.watched ? "video watched" : "declined");
    OpenWithCoins(100, 140);
    offer->Show(false);
    ASSERT_TRUE(Offered());
    if (c.watched) {
      offer->Button_WatchAd();
      network.fake.Close(true);
    } else {
      offer->Button_No();
    }
    Fade();
    ASSERT_TRUE(gameOver->ActiveInHierarchy());
    Step();
    GameObject* line = FindAny("GameOverCoinsText");
    ASSERT_NE(line, nullptr);
    EXPECT_TRUE(line->ActiveInHierarchy());
    EXPECT_EQ(line->GetComponent<Text>()->text, c.line);
  }
}

}  // namespace
}  // namespace sv::testing
