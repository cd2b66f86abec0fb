// One headless frame of the "game" scene, in the menu and in a run.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <memory>

#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "game/content/game_content.h"
#include "game/names/profile_keys.h"
#include "game/names/scene_names.h"
#include "game/names/tags.h"
#include "game/run/menu_logic.h"
#include "game/scenes/scene_registry.h"
#include "platform/headless/fixed_step_driver.h"
#include "platform/sqlite/sqlite_profile_store.h"

namespace {

struct Game {
  std::unique_ptr<sv::SqliteProfileStore> store;
  sv::GameContent content;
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
    engine.reset();
    sv::Prefs::Install(nullptr);
  }
};

void BM_GameFrame_Menu(benchmark::State& state) {
  Game game(false);
  for (auto _ : state) game.driver->Step();
}
BENCHMARK(BM_GameFrame_Menu);

void BM_GameFrame_Run(benchmark::State& state) {
  Game game(true);
  for (auto _ : state) game.driver->Step();
}
BENCHMARK(BM_GameFrame_Run);

}  // namespace

BENCHMARK_MAIN();
