#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "engine/ui/ui_event_system.h"
#include "game/run/run_report.h"
#include "platform/headless/autoplay_bot.h"
#include "tests/game/progression/rank_screen_fixture.h"

namespace sv::testing {
namespace {

// The end of a run as the headless program sees it: the bot taps through the rank screen and its
// presentations, declines the offer, and the report follows the screens.
class BotAfterTheRun : public RankScreenFixture {
 protected:
  std::string State() { return RunStateName(*engine); }
  nlohmann::ordered_json Report() {
    return nlohmann::ordered_json::parse(RunReport::Collect(*engine, driver->Frame(), 1).ToJson());
  }
};

TEST_F(BotAfterTheRun, ContinuesThroughTheRankScreensToTheGameOverScreen) {
  Prefs::SetInt("Rank", 1);
  Prefs::SetInt("CurrentEXP", 250);
  Prefs::SetInt("Money", 500);
  Open();
  offer->StartCoinTracking();
  Prefs::SetInt("Money", 540);  // coins collected in the run
  // The bot taps the screens' buttons: they answer touches as in the game.
  struct Touches {
    explicit Touches(Engine& e) : engine(e) { engine.AddSystem(&events); }
    ~Touches() { engine.RemoveSystem(&events); }
    Engine& engine;
    UiEventSystem events;
  } touches(*engine);
  AutoplayBot bot;
  driver->SetBeforeFrame([&bot](Engine& e, uint64_t frame) { bot.BeforeFrame(e, frame); });

  EndRun(400);  // 50 complete rank 1, 350 into rank 2
  EXPECT_EQ(State(), "rank");
  nlohmann::ordered_json during = Report();
  EXPECT_EQ(during["rank"], 2);
  EXPECT_EQ(during["rank_exp"], 350);
  int reward = RewardsBetween(1, 2).first;
  EXPECT_EQ(during["run_coins"], 40 + reward) << "the rank's reward is stored with the rank";
  EXPECT_EQ(during["coins_from"]["rank_rewards"], reward) << "the rank's coins, by their source";

  bool presented = false;
  ASSERT_TRUE(driver->RunUntil(
      [&] {
        presented = presented || rankupCanvas->ActiveSelf();
        return State() == "gameover";
      },
      3000));
  EXPECT_TRUE(presented);
  EXPECT_FALSE(rankCanvas->ActiveSelf());
  nlohmann::ordered_json after = Report();
  EXPECT_EQ(after["run_coins"], 40 + reward) << "the rank's reward counts as the run's coins";
  EXPECT_EQ(after["coins"], 540 + reward) << "the offer was declined or never made";

  // The report keeps its keys in order; later figures (the rank's, the run's EXP, the
  // tutorials passed, where the coins came from) follow.
  std::vector<std::string> keys;
  for (auto it = after.begin(); it != after.end(); ++it) keys.push_back(it.key());
  std::vector<std::string> expected{"frames",    "game_seconds", "state",
                                    "distance",  "coins",        "gems",
                                    "level",     "kills",        "deaths",
                                    "seed",      "rank",         "rank_exp",
                                    "run_coins", "exp",          "highest_level",
                                    "pickups",   "powerups",     "purchases",
                                    "tutorials", "coins_from",   "coin_orbs_dropped",
                                    "gems_from", "coins_spent",  "gems_spent"};
  EXPECT_EQ(keys, expected);
}

}  // namespace
}  // namespace sv::testing
