#pragma once
#include <unistd.h>

#include <filesystem>
#include <memory>
#include <string>

#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "engine/ui/ui_event_system.h"
#include "game/content/game_content.h"
#include "game/names/scene_names.h"
#include "game/names/tags.h"
#include "game/scenes/scene_registry.h"
#include "platform/headless/fixed_step_driver.h"
#include "platform/sqlite/sqlite_profile_store.h"

namespace sv::testing {

inline std::unique_ptr<GameContent> LoadShippedContent() {
  return std::make_unique<GameContent>(
      GameContent::Load(ContentDir(std::filesystem::path(STARVANE_SOURCE_DIR) / "data")));
}

// The real "game" scene, headless, on the profile file at `path`, after its first frame: what a
// child process plays until the test kills it. It logs nothing, and exits with status 10 when
// the scene cannot be built.
struct ChildGame {
  explicit ChildGame(const std::string& path) {
    Log::SetSink([](LogLevel, std::string_view) {});
    store = SqliteProfileStore::Open(path);
    Prefs::Install(store.get());
    content = LoadShippedContent();
    EngineConfig config;
    config.seed = 1234;
    engine = std::make_unique<Engine>(config);
    RegisterScenes(*engine, *content);
    // Touches reach the screens as in the game.
    events = std::make_unique<UiEventSystem>();
    engine->AddSystem(events.get());
    driver = std::make_unique<FixedStepDriver>(*engine);
    if (!engine->LoadSceneNow(scenes::kGame)) _exit(10);
    driver->Run(1);
  }
  ~ChildGame() {
    driver.reset();
    engine->RemoveSystem(events.get());
    engine.reset();
    Prefs::Install(nullptr);
  }
  ChildGame(const ChildGame&) = delete;
  ChildGame& operator=(const ChildGame&) = delete;

  GameObject* Scripts() const { return engine->scene().FindWithTag(tags::kScripts); }

  std::unique_ptr<SqliteProfileStore> store;
  std::unique_ptr<GameContent> content;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<UiEventSystem> events;
  std::unique_ptr<FixedStepDriver> driver;
};

}  // namespace sv::testing
