#include <gtest/gtest.h>

#include <memory>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "apps/starvane/autoplay_session.h"
#include "engine/frame/engine.h"
#include "engine/ui/ui_event_system.h"
#include "game/content/game_content.h"
#include "game/names/scene_names.h"
#include "game/run/run_report.h"
#include "game/scenes/scene_registry.h"
#include "platform/headless/fixed_step_driver.h"
#include "tests/game/temp_profile.h"

namespace sv::testing {
namespace {

// What a fresh-profile session of the bot leaves: every run's line and the states it went
// through.
struct FirstTime {
  std::vector<std::string> lines;
  std::set<std::string> states;
  std::vector<std::string> scenes;  // each scene the session passed through, in order
};

FirstTime PlayFromAFreshProfile(uint64_t seed, int runs) {
  TempProfile profile;
  GameContent content =
      GameContent::Load(ContentDir(std::filesystem::path(STARVANE_SOURCE_DIR) / "data"));
  EngineConfig config;
  config.seed = seed;
  UiEventSystem events;  // the bot taps the screens' buttons; outlives the engine
  Engine engine(config);
  RegisterScenes(engine, content);
  engine.AddSystem(&events);
  FixedStepDriver driver(engine);
  FirstTime out;
  AutoplaySession::Options options;
  options.runs = runs;
  AutoplaySession session(engine, options, [&] {
    out.lines.push_back(RunReport::Collect(engine, driver.Frame(), seed).ToJson());
  });
  driver.SetBeforeFrame([&session](Engine&, uint64_t frame) { session.BeforeFrame(frame); });
  if (!engine.LoadSceneNow(scenes::kGame)) return out;
  for (uint64_t frame = 0; frame < 60 * 60 * 20 && !session.Done(); ++frame) {
    driver.Step();
    session.AfterFrame();
    out.states.insert(RunStateName(engine));
    std::string scene = engine.scenes().ActiveScene();
    if (out.scenes.empty() || out.scenes.back() != scene) out.scenes.push_back(scene);
  }
  return out;
}

TEST(FirstTimeSession, TheBotPlaysTheGameplayTutorialThenRunsAndFollowsTheShopGate) {
  const uint64_t seed = 3;
  FirstTime first = PlayFromAFreshProfile(seed, 5);
  ASSERT_EQ(first.lines.size(), 5u);
  EXPECT_TRUE(first.states.count("tutorial")) << "the first run begins with the tutorial";
  auto line = [&](size_t i) { return nlohmann::json::parse(first.lines[i]); };
  EXPECT_EQ(line(0)["state"], "gameover");
  EXPECT_EQ(line(0)["tutorials"], nlohmann::json::array({"gameplay"}));
  EXPECT_GT(line(0)["distance"].get<double>(), 0) << "the first regular run follows the tutorial";
  // Once a run has left the player ranked, the game-over screen leads into the shop.
  bool ranked = false;
  for (size_t i = 0; i + 1 < first.lines.size(); ++i) ranked = ranked || line(i)["rank"] > 0;
  ASSERT_TRUE(ranked) << "the seed's runs reach a rank";
  EXPECT_NE(std::find(first.scenes.begin(), first.scenes.end(), scenes::kCustomiseShip),
            first.scenes.end());

  // The same seed, the same session.
  FirstTime again = PlayFromAFreshProfile(seed, 5);
  EXPECT_EQ(again.lines, first.lines);
}

}  // namespace
}  // namespace sv::testing
