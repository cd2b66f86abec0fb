#include "game/run/player_death.h"

#include <gtest/gtest.h>

#include "engine/render/particle_system.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/names/profile_keys.h"
#include "game/presentation/progress_bar_ui.h"
#include "game/progression/rankup_system.h"
#include "game/run/collision_logic.h"
#include "game/run/distance_format.h"
#include "game/run/exp_logic.h"
#include "game/run/extra_life_popup.h"
#include "game/run/player_controller.h"
#include "game/run/resume_countdown.h"
#include "game/run/run_report.h"
#include "game/run/score_system.h"
#include "game/services/audio_manager.h"
#include "game/services/gp_resources.h"
#include "tests/game/game_scene_fixture.h"
#include "tests/game/run/game_services_fixture.h"
#include "tests/support/fake_rewarded_video.h"
#include "tests/support/recording_audio.h"

namespace sv::testing {
namespace {

namespace keys = profile_keys;

// A run of the real "game" scene, flying, with a scripted video network; the test hits the
// ship the way an enemy does.
class DeathFixture : public GameSceneFixture {
 protected:
  void StartRun(int gems, bool videoLoaded, int tutorialPassed = 1) {
    network.fake.loaded = videoLoaded;
    Prefs::SetInt(keys::kTutorialPassedGameplay, tutorialPassed);
    Prefs::SetInt(keys::kGems, gems);
    BeforeLoad();
    LoadGame();
    Step();
    Script<MenuLogic>()->Button_Menu_TapToStart();
    Step(10);
    death = Script<PlayerDeath>();
    controller = Script<PlayerController>();
    popup = death->ExtraLifePopupRef.Get();
    ship = death->Player.Get();
    collision = ship->GetComponent<CollisionLogic>();
  }
  // An enemy rams the ship; the death handling sees it on the next frame.
  void Hit() {
    GameObject* rock = engine->scene().Create("Rock");
    rock->SetTag(tags::kEnemy);
    collision->HitBy(*rock);
    Step();
  }
  GameObject* AddThreat(const char* tag, Vec2 at) {
    GameObject* o = engine->scene().Create(tag);
    o->SetTag(tag);
    o->transform.SetPosition(at);
    return o;
  }
  void RunRealSeconds(float seconds) { Step(static_cast<uint64_t>(seconds * 60 + 0.5f)); }
  // Ends the run as `how` says: "decline", "bar runs out" (both from the offer of the first
  // death) or "second death" (after a revive). Gives the distance as the last hit left it.
  float DieForGood(const std::string& how) {
    Hit();
    float atDeath = Script<ScoreSystem>()->Score;
    EXPECT_TRUE(popup->IsShown());
    if (how == "decline") {
      popup->Button_No();
    } else if (how == "bar runs out") {
      RunRealSeconds(popup->PopupTime + 0.1f);
    } else {
      popup->PayWithCashButton->Click();
      RunRealSeconds(3.1f);
      EXPECT_EQ(State(), "playing");
      RunRealSeconds(1);
      Hit();
      atDeath = Script<ScoreSystem>()->Score;
    }
    return atDeath;
  }
  float FadeSeconds() const { return content->tuning.levelLoader.transitionTime; }
  // Scene set-up that has to come before the "game" scene is built.
  virtual void BeforeLoad() {}
  std::string State() { return RunStateName(*engine); }
  RankupSystem* Rank() { return death->RankCanvas->GetComponent<RankupSystem>(); }
  bool Shown(const Ref<GameObject>& o) { return o && o->ActiveInHierarchy(); }

  ScopedFakeRewardedVideo network;
  PlayerDeath* death = nullptr;
  PlayerController* controller = nullptr;
  ExtraLifePopup* popup = nullptr;
  GameObject* ship = nullptr;
  CollisionLogic* collision = nullptr;
};

TEST_F(DeathFixture, BeforeTheGameplayTutorialIsPassedAHitNeverKills) {
  StartRun(5, true, /*tutorialPassed=*/0);
  // The first-time tutorial is skipped in this build, which marks it passed: undo that.
  Prefs::SetInt(keys::kTutorialPassedGameplay, 0);
  Hit();
  Step(5);
  EXPECT_TRUE(collision->PlayerDeath);
  EXPECT_FALSE(controller->isDead);
  EXPECT_FALSE(popup->IsShown());
  EXPECT_EQ(engine->time.timeScale, 1);
}

TEST_F(DeathFixture, TheFirstHitFreezesTheGameOnTheReviveOffer) {
  StartRun(5, false);
  Hit();
  EXPECT_TRUE(controller->isDead);
  EXPECT_TRUE(popup->IsShown());
  EXPECT_EQ(engine->time.timeScale, 0);
  EXPECT_EQ(State(), "revive");
  // The bar runs on real time while the game stands still.
  float before = popup->TimerSlider->value;
  double gameTime = engine->time.time;
  RunRealSeconds(1);
  EXPECT_NEAR(popup->TimerSlider->value, before - 1, 0.05f);
  EXPECT_DOUBLE_EQ(engine->time.time, gameTime);
}

// How the revive offer can end, from the same death.
struct ReviveCase {
  const char* name;
  int gems;
  bool videoLoaded;
  const char* action;  // "gems", "watched", "closed early then no", "bar runs out"
  bool revived;
  int gemsAfter;
};

void PrintTo(const ReviveCase& c, std::ostream* os) {
  *os << c.name;
}

class ReviveTest : public DeathFixture, public ::testing::WithParamInterface<ReviveCase> {};

TEST_P(ReviveTest, EndsTheOfferAsPaidFor) {
  const ReviveCase& c = GetParam();
  StartRun(c.gems, c.videoLoaded);
  Script<ExpLogic>()->TotalEXPEarnt = 40;
  ship->transform.SetPosition({-5, 2});
  AddThreat(tags::kEnemy, {3, 1});
  AddThreat(tags::kEnemyBullets, {1, -1});
  Hit();
  ASSERT_TRUE(popup->IsShown());

  std::string action = c.action;
  if (action == "gems") {
    Button* pay = popup->PayWithCashButton.Get();
    ASSERT_TRUE(pay->gameObject().ActiveSelf());
    pay->Click();
  } else if (action == "watched") {
    popup->Button_WatchAd();
    ASSERT_EQ(network.fake.shows, 1);
    RunRealSeconds(2);  // the video plays over the frozen game; the bar stands still
    EXPECT_EQ(engine->time.timeScale, 0);
    network.fake.Close(true);
  } else if (action == "closed early then no") {
    float bar = popup->TimerSlider->value;
    popup->Button_WatchAd();
    network.fake.Close(false);
    RunRealSeconds(popup->PopupTime + 1);
    // No revive, and the bar does not start again: the offer waits for the decline.
    EXPECT_TRUE(popup->IsShown());
    EXPECT_FLOAT_EQ(popup->TimerSlider->value, bar);
    EXPECT_TRUE(controller->isDead);
    popup->Button_No();
  } else if (action == "bar runs out") {
    RunRealSeconds(popup->PopupTime + 0.1f);
  }

  if (c.revived) {
    Step();
    EXPECT_FALSE(popup->IsShown());
    EXPECT_FALSE(controller->isDead);
    EXPECT_FALSE(collision->PlayerDeath);
    EXPECT_EQ(ship->transform.Position(), Vec2(-5, 2));  // back where it died
    EXPECT_EQ(engine->scene().CountWithTag(tags::kEnemy), 0u);
    EXPECT_EQ(engine->scene().CountWithTag(tags::kEnemyBullets), 0u);
    // 3, 2, 1 a second of real time each, with the game frozen, then play resumes.
    auto* countdown = Script<PlayerDeath>()->ExtraLifePopupRef->resumeCountdown.Get();
    Text* label = countdown->countdownText.Get();
    EXPECT_EQ(label->text, "3");
    EXPECT_EQ(engine->time.timeScale, 0);
    EXPECT_EQ(State(), "revive");
    RunRealSeconds(1);
    EXPECT_EQ(label->text, "2");
    RunRealSeconds(1);
    EXPECT_EQ(label->text, "1");
    RunRealSeconds(1.05f);
    EXPECT_FALSE(Shown(countdown->canvas));
    EXPECT_EQ(engine->time.timeScale, 1);
    EXPECT_EQ(State(), "playing");
    EXPECT_FALSE(Shown(death->RankCanvas));
  } else {
    // One fade of game time, then the rank screen with the run's EXP, credited once.
    EXPECT_EQ(engine->time.timeScale, 1);
    RunRealSeconds(content->tuning.levelLoader.transitionTime + 0.5f);
    EXPECT_TRUE(Shown(death->RankCanvas));
    EXPECT_EQ(State(), "rank");
    EXPECT_EQ(Rank()->totalExpAmount, 40);
    EXPECT_EQ(Prefs::GetInt(keys::kCurrentEXP, 0), 40);
    EXPECT_EQ(Prefs::GetInt(keys::kRank, 0), 0);
    EXPECT_TRUE(popup->IsReviveUsed);
    EXPECT_FALSE(popup->IsShown());
  }
  EXPECT_EQ(Prefs::GetInt(keys::kGems, 0), c.gemsAfter);
}

INSTANTIATE_TEST_SUITE_P(
    Paths, ReviveTest,
    ::testing::Values(ReviveCase{"GemsPaid", 5, false, "gems", true, 3},
                      ReviveCase{"VideoWatchedToTheEnd", 0, true, "watched", true, 0},
                      ReviveCase{"VideoClosedEarly", 5, true, "closed early then no", false, 5},
                      ReviveCase{"BarRunsOut", 5, false, "bar runs out", false, 5}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DeathFixture, WithTooFewGemsAndNoVideoThePriceCannotBePaid) {
  StartRun(1, false);
  Hit();
  Button* pay = popup->PayWithCashButton.Get();
  EXPECT_TRUE(pay->gameObject().ActiveSelf());
  EXPECT_FALSE(popup->WatchAdButton->gameObject().ActiveSelf());
  EXPECT_FALSE(pay->IsInteractable());
  pay->Click();
  popup->Button_PayWithCash();  // even called directly, a revive the wallet cannot pay is none
  Step();
  EXPECT_EQ(Prefs::GetInt(keys::kGems, 0), 1);
  EXPECT_TRUE(controller->isDead);
  EXPECT_TRUE(popup->IsShown());
}

TEST_F(DeathFixture, ADoubleDeclineEndsTheRunOnce) {
  StartRun(0, false);
  Script<ExpLogic>()->TotalEXPEarnt = 30;
  Hit();
  popup->Button_No();
  Step(10);
  popup->Button_No();  // a second tap during the fade
  RunRealSeconds(content->tuning.levelLoader.transitionTime + 0.5f);
  EXPECT_EQ(Prefs::GetInt(keys::kCurrentEXP, 0), 30);
}

TEST_F(DeathFixture, ASecondDeathAfterAReviveGoesStraightToTheRankScreen) {
  StartRun(4, false);
  Script<ExpLogic>()->TotalEXPEarnt = 12;
  Hit();
  popup->PayWithCashButton->Click();
  RunRealSeconds(3.1f);
  ASSERT_EQ(State(), "playing");
  Hit();
  EXPECT_TRUE(controller->isDead);
  EXPECT_FALSE(popup->IsShown());
  EXPECT_EQ(engine->time.timeScale, 1);
  RunRealSeconds(content->tuning.levelLoader.transitionTime + 0.5f);
  EXPECT_EQ(State(), "rank");
  EXPECT_EQ(Prefs::GetInt(keys::kCurrentEXP, 0), 12);
  EXPECT_EQ(Prefs::GetInt(keys::kGems, 0), 2);
}

// The final death freezes the distance whichever way it comes, so the fade to the rank screen
// adds nothing to what the leaderboard and the travel achievements receive.
class FinalDeath : public DeathFixture, public ::testing::WithParamInterface<const char*> {
 protected:
  InstalledGameServices services;  // signed in as the scene is built
};

TEST_P(FinalDeath, FreezesTheDistanceForTheRecords) {
  StartRun(5, false);
  ASSERT_TRUE(Social::IsSignedIn());
  ScoreSystem* score = Script<ScoreSystem>();
  RunRealSeconds(2);
  float atDeath = DieForGood(GetParam());
  EXPECT_GT(atDeath, 1.5f);
  RunRealSeconds(FadeSeconds() + 2);
  ASSERT_EQ(State(), "rank");
  EXPECT_NEAR(score->Score, atDeath, 1.0f / 60 + 1e-4f);
  const GPResources& ids = GPResources::Values();
  int64_t reported = RoundHalfToEven(atDeath);
  EXPECT_EQ(services.services->BestScore(ids.leaderboard_distance_leaderboard), reported);
  EXPECT_EQ(services.State(ids.achievement_travel_1000km).steps, reported);
}

INSTANTIATE_TEST_SUITE_P(Ways, FinalDeath,
                         ::testing::Values("decline", "bar runs out", "second death"),
                         [](const auto& info) {
                           std::string name = info.param;
                           std::erase(name, ' ');
                           return name;
                         });

// However long the rank screen waits for Continue, the finished run brings nothing new in:
// no enemies, no items, and the enemies still flying leave without turning into orbs.
TEST_F(DeathFixture, TheRankScreenWaitsWithABoundedScene) {
  StartRun(0, false);
  controller->SetInvincible(true);  // let the spawner fill the screen first
  RunRealSeconds(40);
  controller->SetInvincible(false);
  ASSERT_GT(engine->scene().CountWithTag(tags::kEnemy), 0u);
  DieForGood("decline");
  RunRealSeconds(FadeSeconds() + 0.5f);
  ASSERT_EQ(State(), "rank");
  size_t atRankScreen = engine->scene().Objects().size();
  size_t most = atRankScreen;
  for (int frame = 0; frame < 20000; ++frame) {
    Step();
    most = std::max(most, engine->scene().Objects().size());
  }
  ASSERT_EQ(State(), "rank");
  EXPECT_LE(most, atRankScreen + 10);
  EXPECT_LE(engine->scene().Objects().size(), atRankScreen);
  for (const char* tag : {tags::kEnemy, tags::kEnemyBullets, tags::kCoin, tags::kEXP})
    EXPECT_EQ(engine->scene().CountWithTag(tag), 0u) << tag;
}

// The first death freezes the game for the revive offer, yet the ship visibly bursts: its
// explosion runs on real time while everything else stands still.
TEST_F(DeathFixture, TheShipBurstsWhileTheGameStandsStill) {
  StartRun(5, false);
  ship->transform.SetPosition({-3, 1});
  Hit();
  ASSERT_EQ(engine->time.timeScale, 0);
  GameObject* burst = nullptr;
  for (const auto& o : engine->scene().Objects()) {
    if (o->name == "ShipBurst" && !o->IsDestroyed()) burst = o.get();
  }
  ASSERT_NE(burst, nullptr);
  Ref<GameObject> burstRef(burst);
  std::vector<ParticleSystem*> systems;
  burst->GetComponentsInChildren(systems);
  ASSERT_FALSE(systems.empty());
  Step(10);
  int particles = 0;
  float farthest = 0;
  for (ParticleSystem* system : systems) {
    particles += system->ParticleCount();
    for (const Particle& p : system->Particles())
      farthest = std::max(farthest, (system->WorldPosition(p) - Vec2(-3, 1)).Length());
  }
  EXPECT_GT(particles, 10);
  EXPECT_GT(farthest, 0.5f) << "the debris flies out";
  // Gone after its life, with the offer still up and the game still frozen.
  RunRealSeconds(1.5f);
  EXPECT_FALSE(burstRef.Alive());
  EXPECT_TRUE(popup->IsShown());
  EXPECT_EQ(engine->time.timeScale, 0);
}

// The music fades at the death; a revive brings "Main" back once the countdown is over.
class MusicAfterRevive : public DeathFixture {
 protected:
  void BeforeLoad() override { manager = audio.CreateManager(engine->scene()); }
  test::RecordingChannel* Active() const {
    return static_cast<test::RecordingChannel*>(manager->ActiveMusicSource());
  }
  test::TestAudio audio;  // torn down after the engine, which TearDown resets first
  AudioManager* manager = nullptr;
};

TEST_F(MusicAfterRevive, MainPlaysAgainAfterTheCountdown) {
  StartRun(5, false);
  ASSERT_EQ(AudioManager::Instance(), manager);
  EXPECT_TRUE(Active()->IsPlaying());
  EXPECT_EQ(Active()->ClipName(), "Main");
  Hit();
  popup->PayWithCashButton->Click();
  RunRealSeconds(3.1f);
  ASSERT_EQ(State(), "playing");
  // Well past the death's one-second fade-out.
  RunRealSeconds(3);
  EXPECT_TRUE(Active()->IsPlaying());
  EXPECT_EQ(Active()->ClipName(), "Main");
  EXPECT_FLOAT_EQ(Active()->Volume(), manager->musicMasterVolume);
}

TEST_F(MusicAfterRevive, TheFinalDeathStillEndsTheMusic) {
  StartRun(5, false);
  DieForGood("decline");
  RunRealSeconds(FadeSeconds() + 1);
  EXPECT_FALSE(Active()->IsPlaying());
}

// The quiet loop of the menu and the game-over screen, under the music switch.
class AmbientLoop : public MusicAfterRevive, public ::testing::WithParamInterface<bool> {};

TEST_P(AmbientLoop, PlaysOnTheMenuGivesWayToTheRunAndReturnsAtGameOver) {
  const bool muted = GetParam();
  Prefs::SetInt(keys::kMusicMuted, muted ? 1 : 0);
  Prefs::SetInt(keys::kTutorialPassedGameplay, 1);
  BeforeLoad();
  LoadGame();
  Step();
  const float heard = muted ? 0.0f : manager->musicMasterVolume;
  ASSERT_EQ(Active()->ClipName(), "Ambient");
  EXPECT_TRUE(Active()->IsPlaying());
  EXPECT_LT(Active()->Volume(), 0.1f);  // it fades in
  RunRealSeconds(3);
  EXPECT_FLOAT_EQ(Active()->Volume(), heard);

  // A run's music takes the channel at once, at its full volume, and keeps it.
  Script<MenuLogic>()->Button_Menu_TapToStart();
  Step();
  EXPECT_EQ(Active()->ClipName(), "Main");
  RunRealSeconds(2);
  EXPECT_TRUE(Active()->IsPlaying());
  EXPECT_FLOAT_EQ(Active()->Volume(), heard);

  // The game-over screen brings the loop back, even with the death's fade-out still under way
  // (which would otherwise stop the channel under it).
  manager->StopMusicWithFade(1);
  Step(10);
  Script<GameManager>()->gameoverCanvas->SetActive(true);
  Step();
  EXPECT_EQ(Active()->ClipName(), "Ambient");
  RunRealSeconds(3);
  EXPECT_TRUE(Active()->IsPlaying());
  EXPECT_FLOAT_EQ(Active()->Volume(), heard);
}

INSTANTIATE_TEST_SUITE_P(MusicSwitch, AmbientLoop, ::testing::Bool(),
                         [](const ::testing::TestParamInfo<bool>& info) {
                           return std::string(info.param ? "muted" : "on");
                         });

TEST_F(DeathFixture, WithAVideoAvailableTheOfferIsAVideoTwoTimesInThree) {
  StartRun(5, true);
  Hit();
  int videos = 0;
  const int kOffers = 600;
  for (int i = 0; i < kOffers; ++i) {
    popup->EnablePopup(death);
    if (popup->WatchAdButton->gameObject().ActiveSelf()) ++videos;
    EXPECT_NE(popup->WatchAdButton->gameObject().ActiveSelf(),
              popup->PayWithCashButton->gameObject().ActiveSelf());
  }
  EXPECT_NEAR(videos, kOffers * 2 / 3, 45);
}

}  // namespace
}  // namespace sv::testing
