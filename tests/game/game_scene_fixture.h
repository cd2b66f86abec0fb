#pragma once
#include <gtest/gtest.h>

#include <memory>

#include "engine/frame/engine.h"
#include "engine/ui/ui_event_system.h"
#include "game/content/game_content.h"
#include "game/names/scene_names.h"
#include "game/names/tags.h"
#include "game/run/game_manager.h"
#include "game/run/menu_logic.h"
#include "game/scenes/scene_registry.h"
#include "platform/headless/fixed_step_driver.h"
#include "tests/game/temp_profile.h"

namespace sv::testing {

// The real "game" scene built headless on a fresh temporary profile, from the shipped data,
// with the interface's event system, so taps on its screens land as a player's do.
class GameSceneFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    content = std::make_unique<GameContent>(
        GameContent::Load(ContentDir(std::filesystem::path(STARVANE_SOURCE_DIR) / "data")));
    EngineConfig config;
    config.seed = 1234;
    engine = std::make_unique<Engine>(config);
    RegisterScenes(*engine, *content);
    engine->AddSystem(&events);
    driver = std::make_unique<FixedStepDriver>(*engine);
  }
  void TearDown() override {
    driver.reset();
    if (engine) engine->RemoveSystem(&events);
    engine.reset();
  }

  void LoadGame() { ASSERT_TRUE(engine->LoadSceneNow(scenes::kGame)); }
  GameObject* Scripts() const { return engine->scene().FindWithTag(tags::kScripts); }
  template <class T>
  T* Script() const {
    GameObject* s = Scripts();
    return s ? s->GetComponent<T>() : nullptr;
  }
  void Step(uint64_t frames = 1) { driver->Run(frames); }

  TempProfile profile;  // first member: outlives the engine
  UiEventSystem events;
  std::unique_ptr<GameContent> content;
  std::unique_ptr<Engine> engine;
  std::unique_ptr<FixedStepDriver> driver;
};

}  // namespace sv::testing
