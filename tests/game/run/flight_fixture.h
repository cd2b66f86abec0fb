#pragma once
#include <functional>
#include <vector>

#include "engine/frame/engine.h"
#include "engine/ui/ui_event_system.h"
#include "game/content/game_content.h"
#include "game/names/profile_keys.h"
#include "game/names/scene_names.h"
#include "game/names/tags.h"
#include "game/run/exp_logic.h"
#include "game/run/game_manager.h"
#include "game/run/menu_logic.h"
#include "game/run/player_controller.h"
#include "game/run/shooting_logic.h"
#include "game/scenes/scene_registry.h"
#include "game/temp_profile.h"
#include "platform/headless/fixed_step_driver.h"

namespace sv::testing {

// The real "game" scene on a fresh profile, built from the shipped data (after `edit`, if one
// is given, has changed it), stepped by the headless driver, with helpers to reach the run's
// components and to point in world units.
class FlightFixture {
 public:
  explicit FlightFixture(const std::function<void(GameContent&)>& edit = {})
      : content_(GameContent::Load(ContentDir(STARVANE_SOURCE_DIR "/data"))) {
    if (edit) edit(content_);
    Prefs::SetInt(profile_keys::kTutorialPassedGameplay, 1);
    RegisterScenes(engine, content_);
    engine.AddSystem(&events);
    engine.LoadSceneNow(scenes::kGame);
  }
  ~FlightFixture() { engine.RemoveSystem(&events); }
  FlightFixture(const FlightFixture&) = delete;
  FlightFixture& operator=(const FlightFixture&) = delete;

  // Taps to start and steps until the run is on and the ship may move.
  void StartRun() {
    driver.Step();
    Menu().Button_Menu_TapToStart();
    driver.RunUntil([&] { return Manager().bIsPlaying && Controller().canMove; }, 10);
  }

  GameObject& Scripts() { return *engine.scene().FindWithTag(tags::kScripts); }
  PlayerController& Controller() { return *Scripts().GetComponent<PlayerController>(); }
  GameManager& Manager() { return *Scripts().GetComponent<GameManager>(); }
  MenuLogic& Menu() { return *Scripts().GetComponent<MenuLogic>(); }
  ExpLogic& Exp() { return *Scripts().GetComponent<ExpLogic>(); }
  GameObject& Ship() { return *Controller().Player; }
  ShootingLogic& Gun() { return *Ship().GetComponent<ShootingLogic>(); }
  Vec2 ShipPosition() { return Ship().transform.Position(); }
  std::vector<GameObject*> Bullets() {
    return engine.scene().FindGameObjectsWithTag(tags::kPlayerBullets);
  }

  Vec2 ToViewport(Vec2 world) const { return engine.camera.WorldToViewportPoint(world); }
  // Pointer actions on the coming frame, at world points.
  void Press(Vec2 world) { driver.Press(driver.Frame(), ToViewport(world)); }
  void Move(Vec2 world) { driver.Move(driver.Frame(), ToViewport(world)); }
  void Release(Vec2 world) { driver.Release(driver.Frame(), ToViewport(world)); }

  const GameContent& Content() const { return content_; }

 private:
  GameContent content_;

 public:
  TempProfile profile;
  UiEventSystem events;  // taps on the screens land as a player's do
  Engine engine;
  FixedStepDriver driver{engine};
};

}  // namespace sv::testing
