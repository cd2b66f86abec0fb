#pragma once
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event_system.h"
#include "game/run/run_report.h"
#include "tests/game/game_scene_fixture.h"

namespace sv::testing {

// The real "game" scene played with taps on its screens' buttons through the interface's event
// system (the fixture's), as a player's finger would.
class TappingSceneFixture : public GameSceneFixture {
 protected:
  std::string State() { return RunStateName(*engine); }
  // Presses and releases over the middle of the named element of the running scene.
  void Tap(const char* name) {
    GameObject* target = engine->scene().Find(name);
    ASSERT_NE(target, nullptr) << name;
    ASSERT_TRUE(target->ActiveInHierarchy()) << name;
    Rect r = target->GetComponent<RectTransform>()->ScreenRect();
    Vec2 screen = engine->camera.screenSize;
    Vec2 at{(r.x + r.w / 2) / screen.x, (r.y + r.h / 2) / screen.y};
    driver->Press(driver->Frame(), at);
    driver->Release(driver->Frame() + 1, at);
    Step(3);
  }
};

}  // namespace sv::testing
