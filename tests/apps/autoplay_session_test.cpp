#include "apps/starvane/autoplay_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/handle.h"
#include "engine/render/sprite_renderer.h"
#include "game/run/run_report.h"
#include "tests/game/game_scene_fixture.h"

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
