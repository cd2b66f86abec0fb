/*
 * Drives the rewarded video manager over a fake network that records its calls and lets a test
 * decide when a video closes and whether it was watched to the end. The first fixture gives the
 * manager a bare engine stepped by hand, which makes the waiting time between offers exact. The
 * second loads the real scenes to show that one manager and its running wait survive scene
 * changes.
 */
#include "game/services/ad_mediation_manager.h"

#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "platform/headless/fixed_step_driver.h"
#include "tests/game/game_scene_fixture.h"
#include "tests/support/fake_rewarded_video.h"

namespace sv::testing {
namespace {

// One manager on its own object, over a network the test drives.
class AdManagerTest : public ::testing::Test {
 protected:
  // The driver holds on to the engine, so the engine is made first. One test also calls this by
  // hand to get a new engine for each of its cases.
  void SetUp() override {
    engine = std::make_unique<Engine>();
    driver = std::make_unique<FixedStepDriver>(*engine);
  }
  // The fields are filled in after AddComponent but before the first Step, and the network's
  // set-up during that step reads them. The two keys differ in their letter, so a recorded call
  // shows which one was used.
  AdMediationManager* MakeManager(float delayMinutes, bool testing = false) {
    GameObject* object = engine->scene().Create("AdMediationManager");
    auto* ads = object->AddComponent<AdMediationManager>();
    ads->adMinTimeDelay = delayMinutes;
    ads->isTesting = testing;
    ads->appKey_Android = std::string(48, 'a');
    ads->appKey_iOS = std::string(48, 'b');
    driver->Step();
    return ads;
  }
  // Steps whole frames until `seconds` of game time have passed.
  void RunGameSeconds(double seconds) {
    // Whole frames may overshoot the end by part of a frame. The small slack in the loop keeps
    // rounding in the summed time from costing one frame more. The loop needs game time to
    // advance, so the time scale must not be zero here.
    double until = engine->time.time + seconds;
    while (engine->time.time + 1e-9 < until) driver->Step();
  }

  ScopedFakeRewardedVideo network;
  FakeRewardedVideo& sdk = network.fake;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<FixedStepDriver> driver;
};

TEST_F(AdManagerTest, SetsTheNetworkUpInOrderWithTheAndroidKeyForRewardedVideoOnly) {
  MakeManager(1, true);
  std::vector<std::string> expected = {"location check off", "test mode on",
                                       "initialise " + std::string(48, 'a') + " 128",
                                       "listener set"};
  // The whole list is compared, so an extra call or a changed order fails as well.
  EXPECT_EQ(sdk.calls, expected);
}

// The delay is a full minute, so an offer open one step after the close shows that no wait was
// begun.
TEST_F(AdManagerTest, AVideoClosedEarlyPaysNothingAndLeavesOffersOpen) {
  AdMediationManager* ads = MakeManager(1);
  int rewards = 0;
  ASSERT_TRUE(ads->CanWatchAd());
  ads->ShowRewardBasedAd([&] { ++rewards; });
  EXPECT_EQ(sdk.shows, 1);
  sdk.Close(false);
  driver->Step();
  EXPECT_EQ(rewards, 0);
  EXPECT_TRUE(ads->CanWatchAd());
}

// After a rewarded video no offer is made for adMinTimeDelay minutes of game time, even with
// another video loaded.
TEST_F(AdManagerTest, AWatchedVideoPaysOnceThenHoldsOffersForTheWaitingTime) {
  struct Case {
    float delayMinutes;
    double stillHeldAfter;  // game seconds
  };
  // Half a minute is 30 s: still held at 29.9 s, then 0.15 s more leads to 30.05 s and an open
  // offer. With no delay the offer is held only at the moment of closing and is open 0.05 s later.
  for (Case c : {Case{0.5f, 29.9}, Case{0.0f, 0.0}}) {
    SetUp();
    AdMediationManager* ads = MakeManager(c.delayMinutes);
    int rewards = 0;
    ads->ShowRewardBasedAd([&] { ++rewards; });
    sdk.Close(true);
    EXPECT_EQ(rewards, 1);
    EXPECT_FALSE(ads->CanWatchAd()) << c.delayMinutes;
    if (c.stillHeldAfter > 0) {
      RunGameSeconds(c.stillHeldAfter);
      EXPECT_FALSE(ads->CanWatchAd()) << c.delayMinutes;
    }
    RunGameSeconds(c.delayMinutes * 60 - c.stillHeldAfter + 0.05);
    EXPECT_TRUE(ads->CanWatchAd()) << c.delayMinutes;
    EXPECT_EQ(rewards, 1);
  }
}

// The 600 frozen frames outlast the six-second wait, so a wait counted in real time would be over
// by the first check.
TEST_F(AdManagerTest, TheWaitingTimeStandsStillWhileTheGameIsFrozen) {
  AdMediationManager* ads = MakeManager(0.1f);  // six seconds
  ads->ShowRewardBasedAd([] {});
  sdk.Close(true);
  engine->time.timeScale = 0;
  driver->Run(600);  // ten real seconds
  EXPECT_FALSE(ads->CanWatchAd());
  // Time has to run again before RunGameSeconds, which would otherwise never finish.
  engine->time.timeScale = 1;
  RunGameSeconds(6.05);
  EXPECT_TRUE(ads->CanWatchAd());
}

TEST_F(AdManagerTest, OnlyTheLatestRewardRunsAndOnlyOnce) {
  AdMediationManager* ads = MakeManager(1);
  std::vector<int> paid;
  ads->ShowRewardBasedAd([&] { paid.push_back(1); });
  // The video is on screen, so nothing more can be shown; the new reward replaces the first.
  ads->ShowRewardBasedAd([&] { paid.push_back(2); });
  EXPECT_EQ(sdk.shows, 1);
  sdk.Close(true);
  // The extra frames give a second payment the chance to show up.
  driver->Run(3);
  EXPECT_EQ(paid, std::vector<int>{2});
}

TEST_F(AdManagerTest, NothingLoadedShowsNothingButKeepsTheReward) {
  AdMediationManager* ads = MakeManager(1);
  sdk.loaded = false;
  int rewards = 0;
  EXPECT_FALSE(ads->CanWatchAd());
  ads->ShowRewardBasedAd([&] { ++rewards; });
  EXPECT_EQ(sdk.shows, 0);
  EXPECT_EQ(rewards, 0);
}

TEST_F(AdManagerTest, WithoutANetworkNoVideoIsEverOffered) {
  // The network is removed before the manager is made, so its set-up step already runs without
  // one.
  RewardedVideo::Install(nullptr);
  AdMediationManager* ads = MakeManager(1);
  int rewards = 0;
  EXPECT_FALSE(ads->CanWatchAd());
  ads->ShowRewardBasedAd([&] { ++rewards; });
  EXPECT_EQ(rewards, 0);
}

class AdManagerInScenes : public GameSceneFixture {
 protected:
  ScopedFakeRewardedVideo network;
};

TEST_F(AdManagerInScenes, OneManagerServesEveryScene) {
  LoadGame();
  Step();
  AdMediationManager* first = AdMediationManager::Instance();
  ASSERT_NE(first, nullptr);
  EXPECT_FLOAT_EQ(first->adMinTimeDelay, content->tuning.adMediationManager.adMinTimeDelay);
  EXPECT_EQ(first->appKey_Android, content->settings.ads.appKey_Android);
  first->ShowRewardBasedAd([] {});
  network.fake.Close(true);
  ASSERT_FALSE(first->CanWatchAd());

  for (const char* name : {scenes::kCustomiseShip, scenes::kGame}) {
    engine->scenes().LoadScene(name);
    Step(2);
    EXPECT_EQ(AdMediationManager::Instance(), first) << name;
  }
  std::vector<AdMediationManager*> managers;
  for (Component* c : engine->scene().Components()) {
    // The scene is searched for managers because Instance() returns just one and would hide a
    // duplicate.
    if (auto* m = dynamic_cast<AdMediationManager*>(c); m && !m->gameObject().IsDestroyed())
      managers.push_back(m);
  }
  EXPECT_EQ(managers.size(), 1u);
  // The set-up ran once, and the waiting time goes on across the loads.
  EXPECT_EQ(std::count(network.fake.calls.begin(), network.fake.calls.end(), "listener set"), 1);
  EXPECT_FALSE(first->CanWatchAd());
}

}  // namespace
}  // namespace sv::testing
