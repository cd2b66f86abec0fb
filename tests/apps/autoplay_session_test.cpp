#include "apps/starvane/autoplay_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/render/sprite_renderer.h"
#include "game/names/tags.h"
#include "game/run/collision_logic.h"
#include "game/run/player_death.h"
#include "game/run/run_report.h"
#include "game/shop/purchase_log.h"
#include "tests/game/game_scene_fixture.h"
#include "tests/game/tapping_scene_fixture.h"

namespace sv::testing {
namespace {

// The real "game" scene played run after run by the session, as the program drives it.
class AutoplaySessionTest : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    Prefs::SetInt("TutorialPassed_Gameplay", 1);
    LoadGame();
  }
  std::unique_ptr<AutoplaySession> Start(AutoplaySession::Options options) {
    auto session = std::make_unique<AutoplaySession>(*engine, options, [this] {
      states.push_back(RunStateName(*engine));
      loadsAtReport.push_back(engine->scenes().LoadCount());
    });
    AutoplaySession* s = session.get();
    driver->SetBeforeFrame([s](Engine&, uint64_t frame) { s->BeforeFrame(frame); });
    return session;
  }
  // Steps until the session is done or `frames` pass; `afterFrame` looks at every frame.
  void Play(AutoplaySession& session, uint64_t frames,
            const std::function<void()>& afterFrame = {}) {
    for (uint64_t i = 0; i < frames && !session.Done(); ++i) {
      driver->Step();
      session.AfterFrame();
      if (afterFrame) afterFrame();
    }
  }

  std::vector<std::string> states;  // the run state at each report
  std::vector<int> loadsAtReport;
};

// Runs cut short by their frames are reported as they stand, once each, and the scene is
// loaded afresh for the next one; the last run is not followed by a load.
TEST_F(AutoplaySessionTest, ReportsEachRunOnceAndStartsTheNextOnAFreshScene) {
  AutoplaySession::Options options;
  options.runs = 3;
  options.framesPerRun = 240;
  auto session = Start(options);
  Play(*session, 3000);
  ASSERT_TRUE(session->Done());
  EXPECT_EQ(session->RunsReported(), 3);
  ASSERT_EQ(states.size(), 3u);
  for (const std::string& state : states) EXPECT_EQ(state, "playing");
  EXPECT_EQ(loadsAtReport[1], loadsAtReport[0] + 1);
  EXPECT_EQ(loadsAtReport[2], loadsAtReport[1] + 1);
  int loads = engine->scenes().LoadCount();
  Step(60);
  EXPECT_EQ(engine->scenes().LoadCount(), loads) << "nothing happens after the last run";
  session->Stop();
  EXPECT_EQ(states.size(), 3u) << "a stop after the last run reports nothing more";
}

// A run stopped while the game stands still (the revive offer, a dialogue) must not leave the
// next run frozen: the fresh scene plays at the normal pace.
TEST_F(AutoplaySessionTest, ARunStoppedWhilePausedDoesNotFreezeTheNext) {
  AutoplaySession::Options options;
  options.runs = 2;
  options.framesPerRun = 240;
  auto session = Start(options);
  Play(*session, 200);
  engine->time.timeScale = 0;  // as the revive offer does
  Play(*session, 100);
  ASSERT_EQ(states.size(), 1u);
  double before = engine->time.time;
  Play(*session, 120);
  EXPECT_EQ(engine->time.timeScale, 1);
  EXPECT_GT(engine->time.time, before + 1.0);
}

// Loading the game afresh is the one thing the session does that no input can: it is told to
// the listener (a replay's recorder), and the event played back does the same.
TEST_F(AutoplaySessionTest, AFreshLoadIsASessionEventThatPlaysBack) {
  AutoplaySession::Options options;
  options.runs = 2;
  options.framesPerRun = 240;
  auto session = Start(options);
  std::vector<std::string> heard;
  session->SetEventListener([&](std::string_view name) { heard.emplace_back(name); });
  Play(*session, 300);
  ASSERT_EQ(heard, std::vector<std::string>{std::string(AutoplaySession::kLoadGameEvent)})
      << "a run cut short in play is followed by a fresh scene";

  int loads = engine->scenes().LoadCount();
  engine->time.timeScale = 0;
  EXPECT_TRUE(AutoplaySession::ApplyEvent(*engine, heard[0]));
  Step(2);
  EXPECT_EQ(engine->scenes().LoadCount(), loads + 1);
  EXPECT_EQ(engine->time.timeScale, 1);
  EXPECT_FALSE(AutoplaySession::ApplyEvent(*engine, "teleport"));
}

// Stopped from outside (--frames spent, the window closed), the run in play is reported once.
TEST_F(AutoplaySessionTest, AStopReportsTheRunInPlay) {
  AutoplaySession::Options options;
  options.runs = 5;
  auto session = Start(options);
  Play(*session, 300);
  EXPECT_TRUE(states.empty());
  session->Stop();
  EXPECT_TRUE(session->Done());
  ASSERT_EQ(states.size(), 1u);
  EXPECT_EQ(states[0], "playing");
  session->Stop();
  EXPECT_EQ(states.size(), 1u);
}

// A long session does not grow: what the engine holds for its objects follows the crowd alive
// at once, not the number of runs played. Headless runs never draw, so nothing walks the list
// of sprite renderers for them.
TEST_F(AutoplaySessionTest, WhatTheEngineHoldsStaysBoundedOverManyRuns) {
  AutoplaySession::Options options;
  options.runs = 24;
  options.framesPerRun = 300;
  auto session = Start(options);
  size_t mostLive = 0;
  std::vector<size_t> places, live;
  int reported = 0;
  Play(*session, 24 * 400, [&] {
    mostLive = std::max(mostLive, HandleTable::LiveCount());
    if (session->RunsReported() != reported) {
      reported = session->RunsReported();
      places.push_back(SpriteRenderer::PlacesHeld());
      live.push_back(HandleTable::LiveCount());
    }
  });
  ASSERT_TRUE(session->Done());
  ASSERT_EQ(places.size(), 24u);
  // Every renderer is a live object, so the places held stay within twice the largest crowd
  // (holes are closed once they outnumber the living) and a little slack.
  for (size_t run = 0; run < places.size(); ++run)
    EXPECT_LE(places[run], 2 * mostLive + 512) << "after run " << run + 1;
  // The objects alive at the end of a run are those of one scene, whichever run it was.
  size_t firstFew = *std::max_element(live.begin(), live.begin() + 4);
  for (size_t run = 4; run < live.size(); ++run)
    EXPECT_LE(live[run], firstFew + firstFew / 4) << "after run " << run + 1;
}

}  // namespace
}  // namespace sv::testing

namespace sv::testing {
namespace {

// The session with the interface's event system in the frame, as the program runs it: the
// shop's buttons take the bot's taps.
class AutoplayShoppingTest : public TappingSceneFixture {
 protected:
  void SetUp() override {
    TappingSceneFixture::SetUp();
    Prefs::SetInt("TutorialPassed_Gameplay", 1);
    Prefs::SetInt("TutorialPassed_Shop", 1);
    LoadGame();
  }
  // Plays the session to its end, ending each run quickly: the first hit the ship takes after a
  // second of play is fatal. Whether the session went to the shop.
  bool PlayWithShortRuns(AutoplaySession& session) {
    bool visitedShop = false;
    for (int frame = 0; frame < 60 * 60 * 4 && !session.Done(); ++frame) {
      driver->Step();
      session.AfterFrame();
      visitedShop |= engine->scenes().ActiveScene() == scenes::kCustomiseShip;
      auto* death = Script<PlayerDeath>();
      if (!death || RunStateName(*engine) != "playing" || engine->time.time < 1) continue;
      if (GameObject* ship = death->Player.Get(); ship && ship->ActiveInHierarchy()) {
        GameObject* rock = engine->scene().Create("Rock");
        rock->SetTag(tags::kEnemy);
        ship->GetComponent<CollisionLogic>()->HitBy(*rock);
      }
    }
    return visitedShop;
  }
};

// Between runs the bot shops when the wallet covers something: from the game-over screen to the
// shop, a tap on each thing it buys, Back to the menu, and the next run begins. What it bought
// is in the profile and in the next run line's purchases.
TEST_F(AutoplayShoppingTest, ShopsBetweenRunsWhenTheWalletCoversSomething) {
  // Enough for the next ship and then a few of the cheapest card levels.
  const IntWrite wallet[] = {{"Money", 1970}, {"Rank", 3}};
  ASSERT_TRUE(Prefs::SetInts(wallet));
  PurchaseLog::Take();
  AutoplaySession::Options options;
  options.runs = 2;
  std::vector<std::vector<Purchase>> bought;
  auto session = std::make_unique<AutoplaySession>(
      *engine, options, [&] { bought.push_back(RunReport::Collect(*engine, 0, 0).purchases); });
  AutoplaySession* s = session.get();
  driver->SetBeforeFrame([s](Engine&, uint64_t frame) { s->BeforeFrame(frame); });
  bool visitedShop = PlayWithShortRuns(*session);
  ASSERT_TRUE(session->Done());
  EXPECT_TRUE(visitedShop);
  ASSERT_EQ(bought.size(), 2u);
  EXPECT_TRUE(bought[0].empty());
  ASSERT_FALSE(bought[1].empty()) << "the second run's line names what was bought before it";
  EXPECT_EQ(bought[1][0].item, "Ship 1") << "the next ship first";
  EXPECT_EQ(bought[1][0].price, 600);
  int spent = 0;
  for (const Purchase& p : bought[1]) {
    EXPECT_EQ(p.currency, "coins");
    spent += p.price;
  }
  EXPECT_EQ(Prefs::GetInt("Ship1Bought", 0), 1);
  EXPECT_EQ(Prefs::GetInt("CurrentShipSelected", 0), 1) << "the bought ship flies next";
  EXPECT_GT(Prefs::GetInt("Card_Nuke!_Level", 0), 0) << "then the cheapest card";
  EXPECT_EQ(Prefs::GetInt("Ship2Bought", 0), 0);
  EXPECT_GE(spent, 700) << "the ship and at least the cheapest card";
}

// The first visit after a rank runs the shop tutorial: the bot taps through it, so it ends
// passed with the first Nuke! level bought, and shops on in the shop it leaves behind.
TEST_F(AutoplayShoppingTest, GoesThroughTheShopTutorialOnTheFirstVisitAfterARank) {
  const IntWrite wallet[] = {{"Money", 1600}, {"Rank", 1}, {"TutorialPassed_Shop", 0}};
  ASSERT_TRUE(Prefs::SetInts(wallet));
  AutoplaySession::Options options;
  options.runs = 2;
  auto session = std::make_unique<AutoplaySession>(*engine, options, [] {});
  AutoplaySession* s = session.get();
  driver->SetBeforeFrame([s](Engine&, uint64_t frame) { s->BeforeFrame(frame); });
  EXPECT_TRUE(PlayWithShortRuns(*session));
  ASSERT_TRUE(session->Done());
  EXPECT_EQ(Prefs::GetInt("TutorialPassed_Shop", 0), 1);
  EXPECT_EQ(Prefs::GetInt("Card_Nuke!_Level", 0), 1);
  EXPECT_EQ(Prefs::GetInt("Ship1Bought", 0), 1) << "the coins left buy the next ship";
}

}  // namespace
}  // namespace sv::testing
