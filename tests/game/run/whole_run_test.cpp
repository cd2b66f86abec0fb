/*
 * Plays one run from the menu to game over and back with taps, checking run state, death count,
 * EXP and distance on the way. Each stage relies on the state reached by the one before, so the
 * waits are assertions with a frame limit: a stage that fails to arrive ends the test there.
 */
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/physics/box_collider.h"
#include "engine/store/prefs.h"
#include "game/names/profile_keys.h"
#include "game/run/exp_logic.h"
#include "game/run/player_death.h"
#include "game/run/run_report.h"
#include "tests/game/tapping_scene_fixture.h"

namespace sv::testing {
namespace {

namespace keys = profile_keys;

// One whole run of the real "game" scene through the headless driver, played with taps on the
// screens' buttons.
class WholeRun : public TappingSceneFixture {
 protected:
  nlohmann::json Report() {
    return nlohmann::json::parse(RunReport::Collect(*engine, driver->Frame(), 1234).ToJson());
  }
  bool RunUntilState(const char* state, uint64_t frames) {
    return driver->RunUntil([&] { return State() == state; }, frames);
  }
};

TEST_F(WholeRun, TapToStartDeathDeclineRankScreenGameOverRetryBackToTheMenu) {
  Prefs::SetInt(keys::kTutorialPassedGameplay, 1);
  LoadGame();
  Step(2);
  EXPECT_EQ(State(), "menu");

  Tap("TapToStartArea");
  ASSERT_TRUE(RunUntilState("playing", 10));
  // A second of play brings about 1 km, which the distance check at game over relies on.
  Step(60);
  Script<ExpLogic>()->TotalEXPEarnt = 20;

  // An asteroid flies into the ship.
  GameObject* ship = Script<PlayerDeath>()->Player.Get();
  GameObject* rock = engine->scene().Create("Rock");
  rock->SetTag(tags::kEnemy);
  // Placed right on the ship, so the colliders overlap at once and the hit comes through physics.
  rock->transform.SetPosition(ship->transform.Position());
  rock->AddComponent<BoxCollider>()->size = {0.6f, 0.6f};
  ASSERT_TRUE(RunUntilState("revive", 5));
  EXPECT_EQ(Report()["deaths"], 1);
  EXPECT_EQ(engine->time.timeScale, 0);

  Tap("NoThanks");
  ASSERT_TRUE(RunUntilState("rank", 120));
  // The 20 EXP set during play are in the profile by now; finding 20 again at game over shows that
  // the rank screen adds nothing more.
  EXPECT_EQ(Prefs::GetInt(keys::kCurrentEXP, 0), 20);
  // Continue speeds the fill up, then leaves the screen once the fill has ended.
  ASSERT_TRUE(driver->RunUntil(
      [&] {
        if (driver->Frame() % 30 == 0 &&
            engine->scene().Find("ContinueButton")->ActiveInHierarchy())
          Tap("ContinueButton");
        return State() == "gameover";
      },
      900));
  nlohmann::json over = Report();
  EXPECT_EQ(over["deaths"], 1);
  EXPECT_GT(over["distance"].get<double>(), 0.9);
  EXPECT_EQ(Prefs::GetInt(keys::kCurrentEXP, 0), 20) << "the run's EXP is credited once";

  int loads = engine->scenes().LoadCount();
  Tap("RetryButton");
  // Waits for a higher load count, which proves that a scene was loaded after the tap.
  ASSERT_TRUE(driver->RunUntil([&] { return engine->scenes().LoadCount() > loads; }, 120));
  Step(2);
  EXPECT_EQ(State(), "menu");
  EXPECT_EQ(Report()["deaths"], 0);
  EXPECT_EQ(engine->time.timeScale, 1);
}

}  // namespace
}  // namespace sv::testing
