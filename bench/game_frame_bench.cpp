// One headless frame of the "game" scene: in the menu, in play, and on the rank screen.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "engine/ui/ui_event_system.h"
#include "game/content/game_content.h"
#include "game/names/profile_keys.h"
#include "game/names/scene_names.h"
#include "game/names/tags.h"
#include "game/run/collision_logic.h"
#include "game/run/extra_life_popup.h"
#include "game/run/menu_logic.h"
#include "game/run/player_controller.h"
#include "game/run/player_death.h"
#include "game/run/run_report.h"
#include "game/scenes/scene_registry.h"
#include "platform/headless/autoplay_bot.h"
#include "platform/headless/fixed_step_driver.h"
#include "platform/sqlite/sqlite_profile_store.h"

namespace {

struct Game {
  std::unique_ptr<sv::SqliteProfileStore> store;
  sv::GameContent content;
  sv::UiEventSystem events;
  std::unique_ptr<sv::Engine> engine;
  std::unique_ptr<sv::FixedStepDriver> driver;

  explicit Game(bool startRun) {
    sv::Log::SetLevel(sv::LogLevel::Error);
    auto path = std::filesystem::temp_directory_path() / "starvane-bench-frame.db";
    std::filesystem::remove(path);
    store = sv::SqliteProfileStore::Open(path.string());
    sv::Prefs::Install(store.get());
    sv::Prefs::SetInt(sv::profile_keys::kTutorialPassedGameplay, 1);
    content =
        sv::GameContent::Load(sv::ContentDir(std::filesystem::path(STARVANE_SOURCE_DIR) / "data"));
    engine = std::make_unique<sv::Engine>();
    // The bot taps the screens' buttons: touches reach them as in the game.
    engine->AddSystem(&events);
    sv::RegisterScenes(*engine, content);
    engine->LoadSceneNow(sv::scenes::kGame);
    driver = std::make_unique<sv::FixedStepDriver>(*engine);
    driver->Step();
    if (startRun) {
      engine->scene()
          .FindWithTag(sv::tags::kScripts)
          ->GetComponent<sv::MenuLogic>()
          ->Button_Menu_TapToStart();
      driver->Run(60);
    }
  }
  ~Game() {
    driver.reset();
    engine->RemoveSystem(&events);
    engine.reset();
    sv::Prefs::Install(nullptr);
  }
};

void BM_GameFrame_Menu(benchmark::State& state) {
  Game game(false);
  for (auto _ : state) game.driver->Step();
}
BENCHMARK(BM_GameFrame_Menu);

// A frame of play with the ship alive: the bot flies and fires, the ship cannot be hit, and the
// clock starts after 30 s of play, when the sky has filled up. A fixed minute of frames is
// timed, so the figure does not drift with how long the harness chooses to run.
void BM_GameFrame_Run(benchmark::State& state) {
  Game game(true);
  sv::AutoplayBot bot;
  game.driver->SetBeforeFrame([&bot](sv::Engine& e, uint64_t frame) { bot.BeforeFrame(e, frame); });
  sv::GameObject* scripts = game.engine->scene().FindWithTag(sv::tags::kScripts);
  auto* controller = scripts->GetComponent<sv::PlayerController>();
  controller->SetInvincible(true);
  game.driver->Run(30 * 60);
  for (auto _ : state) game.driver->Step();
  if (controller->isDead || sv::RunStateName(*game.engine) != "playing")
    state.SkipWithError("the ship did not stay in play");
  state.counters["enemies"] =
      static_cast<double>(game.engine->scene().CountWithTag(sv::tags::kEnemy));
  state.counters["objects"] = static_cast<double>(game.engine->scene().Objects().size());
}
BENCHMARK(BM_GameFrame_Run)->Iterations(3600)->Repetitions(3)->Unit(benchmark::kMicrosecond);

// The rank screen waiting for Continue after a run that filled the screen with enemies, once
// it has waited `range(0)` frames: the finished run must not keep growing the scene.
void BM_GameFrame_RankScreen(benchmark::State& state) {
  Game game(true);
  sv::Engine& engine = *game.engine;
  sv::GameObject* scripts = engine.scene().FindWithTag(sv::tags::kScripts);
  auto* controller = scripts->GetComponent<sv::PlayerController>();
  auto* death = scripts->GetComponent<sv::PlayerDeath>();
  controller->SetInvincible(true);
  game.driver->Run(40 * 60);
  controller->SetInvincible(false);
  sv::GameObject* rock = engine.scene().Create("Rock");
  rock->SetTag(sv::tags::kEnemy);
  death->Player->GetComponent<sv::CollisionLogic>()->HitBy(*rock);
  game.driver->Step();
  death->ExtraLifePopupRef->Button_No();
  game.driver->RunUntil([&] { return sv::RunStateName(engine) == "rank"; }, 600);
  game.driver->Run(static_cast<uint64_t>(state.range(0)));
  for (auto _ : state) game.driver->Step();
  state.counters["objects"] = static_cast<double>(engine.scene().Objects().size());
  if (sv::RunStateName(engine) != "rank") state.SkipWithError("left the rank screen");
}
BENCHMARK(BM_GameFrame_RankScreen)->Arg(0)->Arg(100000);

}  // namespace

BENCHMARK_MAIN();
