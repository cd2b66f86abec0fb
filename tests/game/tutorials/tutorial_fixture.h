#pragma once
#include <string>
#include <vector>

#include "engine/store/prefs.h"
#include "game/names/tags.h"
#include "game/run/enemy_control.h"
#include "game/run/player_controller.h"
#include "game/tutorials/tutorial_game.h"
#include "tests/game/tapping_scene_fixture.h"

namespace sv::testing {

// The real "game" scene on a fresh profile, played through the tutorials with taps on their
// buttons and drags on the screen.
class TutorialFixture : public TappingSceneFixture {
 protected:
  void Begin() {
    LoadGame();
    Step();
    Tap("TapToStartArea");
  }
  Tutorial_Game* Tutorial() { return Script<Tutorial_Game>(); }
  PlayerController* Controller() { return Script<PlayerController>(); }
  GameObject* Ship() { return engine->scene().FindWithTag(tags::kPlayer); }
  bool Shown(const Ref<GameObject>& object) { return object && object->ActiveInHierarchy(); }

  // Waits for the next dialogue, checks that the game stands still under it, and taps on.
  // Returns its name, or "" when none came.
  std::string Read() {
    if (!driver->RunUntil([&] { return Tutorial()->ShownDialogue() != nullptr; }, 1200)) return "";
    GameObject* dialogue = Tutorial()->ShownDialogue();
    std::string name = dialogue->name;
    EXPECT_EQ(engine->time.timeScale, 0) << name;
    EXPECT_FALSE(Controller()->canMove) << name;
    EXPECT_FALSE(Controller()->canShoot) << name;
    double before = engine->time.time;
    Step(20);
    EXPECT_EQ(engine->time.time, before) << name << ": no game time passes under a dialogue";
    Tap("TutorialContinueButton");
    // Time runs again, unless the next dialogue follows at once.
    GameObject* next = Tutorial()->ShownDialogue();
    EXPECT_TRUE(engine->time.timeScale == 1 || (next && next != dialogue)) << name;
    return name;
  }
  std::vector<std::string> Read(int count) {
    std::vector<std::string> names;
    for (int i = 0; i < count; ++i) names.push_back(Read());
    return names;
  }
  // Waits for the object the step is about and destroys it as the gun would.
  void ShootTracked() {
    ASSERT_TRUE(driver->RunUntil([&] { return Tutorial()->TrackedObject() != nullptr; }, 600));
    GameObject* target = Tutorial()->TrackedObject();
    auto* enemy = target->GetComponent<EnemyControl>();
    ASSERT_NE(enemy, nullptr);
    Step();
    enemy->TakeDamage(1e6f);
  }
  // One continuous drag of `frames` frames across the middle of the screen.
  void DragFor(uint64_t frames) {
    uint64_t now = driver->Frame();
    driver->Drag(now, now + frames, {0.5f, 0.45f}, {0.5f, 0.5f});
    Step(frames + 2);
  }
};

}  // namespace sv::testing
