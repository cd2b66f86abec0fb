#pragma once
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "flight_fixture.h"
#include "game/run/bullet_move.h"
#include "game/run/enemy_control.h"
#include "game/run/enemy_spawner.h"
#include "game/run/explosion_logic.h"
#include "game/run/score_system.h"
#include "game/scenes/templates/player_bullet.h"
#include "game/services/haptic_feedback.h"

namespace sv::testing {

// The device's vibrator as a list of what it was asked to do.
class RecordingVibrator : public Vibrator {
 public:
  void Vibrate(long long milliseconds) override { vibrations.push_back(milliseconds); }
  void Cancel() override {}
  std::vector<long long> vibrations;
};

// The real "game" scene (FlightFixture) with the enemy templates the scene gave its spawner,
// reachable by their names in the data.
class EnemyScene {
 public:
  explicit EnemyScene(const std::function<void(GameContent&)>& edit = {}) : f(edit) {
    HapticFeedback::Install(&vibrator);
  }
  ~EnemyScene() { HapticFeedback::Install(nullptr); }

  Scene& scene() { return f.engine.scene(); }
  EnemySpawner& Spawner() { return *f.Manager().enemySpawner; }
  ScoreSystem& Score() { return *f.Scripts().GetComponent<ScoreSystem>(); }

  const Template& TemplateOf(const std::string& name) {
    const std::vector<std::string>& names = f.Content().enemies.spawner.Enemies;
    auto it = std::find(names.begin(), names.end(), name);
    EXPECT_NE(it, names.end()) << name << " is not in the spawner's list";
    return Spawner().Enemies.at(static_cast<size_t>(it - names.begin()));
  }
  // Spawns enemy `name` at `at` and lets it start (one frame).
  EnemyControl* Spawn(const std::string& name, Vec2 at, bool start = true) {
    Ref<EnemyControl> enemy = scene().Spawn(TemplateOf(name), at)->GetComponent<EnemyControl>();
    if (start) f.driver.Step();
    EXPECT_TRUE(enemy.Alive()) << name << " did not survive its first frame";
    return enemy.Get();
  }
  GameObject* SpawnPlayerBullet(Vec2 at, float damage) {
    GameObject* bullet = scene().Spawn(
        templates::PlayerBullet(f.Content().weapons.bullets.at(0), *f.Content().sprites), at);
    bullet->GetComponent<BulletMove>()->Damage = damage;
    return bullet;
  }

  size_t Count(const char* tag) { return scene().CountWithTag(tag); }
  size_t Explosions() {
    size_t n = 0;
    for (const auto& o : scene().Objects())
      if (!o->IsDestroyed() && o->GetComponent<ExplosionLogic>()) ++n;
    return n;
  }

  FlightFixture f;
  RecordingVibrator vibrator;
};

}  // namespace sv::testing
