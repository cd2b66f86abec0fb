#include "platform/desktop/desktop_rewarded_video.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/content/game_content.h"
#include "game/services/ad_mediation_manager.h"
#include "game/services/audio_manager.h"
#include "platform/desktop/promo_clip.h"
#include "platform/headless/fixed_step_driver.h"
#include "tests/game/temp_profile.h"
#include "tests/support/recording_audio.h"

namespace sv::testing {
namespace {

// The desktop network behind the real manager, on an engine stepped in 1/60 s frames.
class DesktopRewardedVideoTest : public ::testing::Test {
 protected:
  void SetUp() override {
    engine = std::make_unique<Engine>();
    driver = std::make_unique<FixedStepDriver>(*engine);
    network = std::make_unique<DesktopRewardedVideo>(*engine, timing, [this](Engine& e, auto&) {
      ++clipsOpened;
      return Ref<GameObject>(e.scene().Create("Clip"));
    });
    GameObject* object = engine->scene().Create("AdMediationManager");
    ads = object->AddComponent<AdMediationManager>();
    ads->sdk = network.get();
    ads->adMinTimeDelay = 0;
    driver->Step();
  }
  void TearDown() override {
    engine.reset();
    network.reset();
  }
  void RunRealSeconds(float seconds) { driver->Run(static_cast<uint64_t>(seconds * 60 + 0.5f)); }

  DesktopRewardedVideo::Timing timing{1.0f, 3.0f};
  std::unique_ptr<Engine> engine;
  std::unique_ptr<FixedStepDriver> driver;
  std::unique_ptr<DesktopRewardedVideo> network;
  AdMediationManager* ads = nullptr;
  int clipsOpened = 0;
};

TEST_F(DesktopRewardedVideoTest, AVideoLoadsAfterTheFillDelayOfRealTime) {
  engine->time.timeScale = 0;  // the revive offer freezes the game; loading goes on
  RunRealSeconds(0.9f);
  EXPECT_FALSE(ads->CanWatchAd());
  RunRealSeconds(0.2f);
  EXPECT_TRUE(ads->CanWatchAd());
}

TEST_F(DesktopRewardedVideoTest, AClipPlayedOutAndClosedPaysTheReward) {
  RunRealSeconds(1.1f);
  int rewards = 0;
  engine->time.timeScale = 0;
  ads->ShowRewardBasedAd([&] { ++rewards; });
  ASSERT_EQ(network->CurrentState(), DesktopRewardedVideo::State::Playing);
  EXPECT_EQ(clipsOpened, 1);
  EXPECT_FALSE(ads->CanWatchAd());  // nothing else can be shown over it
  RunRealSeconds(3.1f);             // the clip plays on real time
  EXPECT_TRUE(network->ClipFinished());
  EXPECT_EQ(rewards, 0);  // the reward waits for the close
  network->Close();
  EXPECT_EQ(rewards, 1);
  EXPECT_EQ(network->CurrentState(), DesktopRewardedVideo::State::Loading);
}

TEST_F(DesktopRewardedVideoTest, ClosingBeforeTheEndIsAnUnfinishedVideo) {
  RunRealSeconds(1.1f);
  int rewards = 0;
  ads->ShowRewardBasedAd([&] { ++rewards; });
  RunRealSeconds(2.5f);
  network->Close();
  driver->Step();
  EXPECT_EQ(rewards, 0);
  EXPECT_FALSE(network->ClipFinished());
  // The next video loads after the fill delay, and the offer is open again at once.
  RunRealSeconds(1.1f);
  EXPECT_TRUE(ads->CanWatchAd());
}

TEST_F(DesktopRewardedVideoTest, TheClipScreenGoesAwayWithTheClose) {
  RunRealSeconds(1.1f);
  ads->ShowRewardBasedAd([] {});
  GameObject* clip = engine->scene().Find("Clip");
  ASSERT_NE(clip, nullptr);
  Ref<GameObject> clipRef(clip);
  network->Close();
  driver->Step();
  EXPECT_FALSE(clipRef.Alive());
}

TEST_F(DesktopRewardedVideoTest, AShowWithNothingLoadedFailsQuietly) {
  int rewards = 0;
  network->Show(RewardedVideo::kRewardedVideoType);
  EXPECT_EQ(network->CurrentState(), DesktopRewardedVideo::State::Loading);
  EXPECT_EQ(clipsOpened, 0);
  network->Close();
  EXPECT_EQ(rewards, 0);
}

}  // namespace
}  // namespace sv::testing

namespace sv::testing {
namespace {

// The promo clip built from the game's art over the real door and manager.
class PromoClipTest : public ::testing::Test {
 protected:
  void SetUp() override {
    content = std::make_unique<GameContent>(
        GameContent::Load(ContentDir(std::filesystem::path(STARVANE_SOURCE_DIR) / "data")));
    engine = std::make_unique<Engine>();
    driver = std::make_unique<FixedStepDriver>(*engine);
    network = std::make_unique<DesktopRewardedVideo>(*engine, DesktopRewardedVideo::Timing{0.5f, 2},
                                                     PromoClipView(*content->sprites));
    ads = engine->scene().Create("Ads")->AddComponent<AdMediationManager>();
    ads->sdk = network.get();
    sound = audio.CreateManager(engine->scene());
    driver->Run(40);
    ads->ShowRewardBasedAd([this] { ++rewards; });
    clip = engine->scene().Find("RewardedVideoClip");
  }
  void TearDown() override {
    engine.reset();
    network.reset();
  }
  Button* ButtonNamed(const char* name) {
    GameObject* object = clip ? clip->FindChild(name) : nullptr;
    return object ? object->GetComponent<Button>() : nullptr;
  }

  TempProfile profile;    // first: outlives the engine
  test::TestAudio audio;  // before the engine, which frees the channels first
  std::unique_ptr<GameContent> content;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<FixedStepDriver> driver;
  std::unique_ptr<DesktopRewardedVideo> network;
  AdMediationManager* ads = nullptr;
  AudioManager* sound = nullptr;
  GameObject* clip = nullptr;
  int rewards = 0;
};

TEST_F(PromoClipTest, CountsDownOnRealTimeAndTheCloseButtonEndsItUnwatched) {
  ASSERT_NE(clip, nullptr);
  engine->time.timeScale = 0;
  driver->Run(30);
  auto* countdown = clip->FindChild("Countdown")->GetComponent<Text>();
  EXPECT_EQ(countdown->text, "AD  |  Reward in 2");
  Button* close = ButtonNamed("CloseButton");
  ASSERT_NE(close, nullptr);
  EXPECT_FALSE(ButtonNamed("CollectButton")->gameObject().ActiveSelf());
  close->Click();
  driver->Step();
  EXPECT_EQ(rewards, 0);
  EXPECT_EQ(engine->scene().Find("RewardedVideoClip"), nullptr);
}

TEST_F(PromoClipTest, PlayedOutItOffersCollectWhichPays) {
  driver->Run(125);
  Button* collect = ButtonNamed("CollectButton");
  ASSERT_NE(collect, nullptr);
  EXPECT_TRUE(collect->gameObject().ActiveSelf());
  EXPECT_FALSE(ButtonNamed("CloseButton")->gameObject().ActiveSelf());
  collect->Click();
  EXPECT_EQ(rewards, 1);
}

TEST_F(PromoClipTest, ItsJingleSoundsAmongTheEffectsAndEndsWithTheClip) {
  ASSERT_NE(clip, nullptr);
  driver->Step();
  EXPECT_EQ(audio.OneShots(PromoClip::kJingle), 1);
  test::RecordingChannel* channel = audio.Channel(PromoClip::kJingle);
  ASSERT_NE(channel, nullptr);
  EXPECT_GT(channel->Volume(), 0.0f);
  // The effects switch silences it while it rings.
  sound->SetSFXMute(true);
  EXPECT_EQ(channel->Volume(), 0.0f);
  sound->SetSFXMute(false);
  const int stops = channel->stops;
  ButtonNamed("CloseButton")->Click();
  driver->Step();
  EXPECT_EQ(channel->stops, stops + 1);
}

}  // namespace
}  // namespace sv::testing
