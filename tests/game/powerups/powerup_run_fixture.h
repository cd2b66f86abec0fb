#pragma once
#include <gtest/gtest.h>

#include <set>
#include <vector>

#include "engine/store/prefs.h"
#include "game/powerups/item_spawning.h"
#include "game/powerups/powerup_manager.h"
#include "game/run/bullet_move.h"
#include "game/run/collision_logic.h"
#include "game/run/enemy_control.h"
#include "game/run/enemy_spawner.h"
#include "game/run/player_controller.h"
#include "game/scenes/templates/enemy_bullet.h"
#include "support/recording_audio.h"
#include "tests/game/game_scene_fixture.h"

namespace sv::testing {

// A run of the real "game" scene with every card bought at one level; the ship collects a
// card's pickup by flying into it, and the test sets enemies and enemy bullets where it wants.
class PowerupRun : public GameSceneFixture {
 protected:
  void StartRun(int level) {
    Prefs::SetInt("TutorialPassed_Gameplay", 1);
    Prefs::SetInt("Rank", 30);
    for (const Card& card : content->cards) card.SetLevel(level);
    audio.CreateManager(engine->scene());
    LoadGame();
    Step();
    Script<MenuLogic>()->Button_Menu_TapToStart();
    Step(10);
    auto* enemies =
        engine->scene().FindObjectOfType<EnemySpawner>();  // only the test's enemies from here on
    enemies->StopSpawner();
    enemies->CancelInvoke();
    Scene& scene = engine->scene();
    scene.Find("ItemSpawner")->GetComponent<ItemSpawning>()->StopSpawner();
    for (GameObject* o : scene.FindGameObjectsWithTag(tags::kEnemy)) scene.Destroy(o);
    controller = Script<PlayerController>();
    manager = Script<PowerupManager>();
    ship = scene.FindWithTag(tags::kPlayer);
    Step();
  }
  // Spawns the card's pickup on the ship; the next fixed step collects it.
  GameObject* Collect(int cardId) {
    auto* spawner = engine->scene().Find("ItemSpawner")->GetComponent<ItemSpawning>();
    GameObject* pickup = engine->scene().Spawn(spawner->cardPickups[static_cast<size_t>(cardId)],
                                               ship->transform.Position(), 0);
    Step(3);
    return pickup;
  }
  // An enemy bullet resting at `at`.
  GameObject* EnemyBulletAt(Vec2 at) {
    GameObject* b = engine->scene().Spawn(
        templates::EnemyBullet(content->enemies.bullets.at(0), *content->sprites), at);
    if (auto* move = b->GetComponent<BulletMove>()) move->maxSpeed = 0;
    return b;
  }
  // One of the game's enemies held at `at`, harmless and with `health`.
  EnemyControl* EnemyAt(Vec2 at, float health = 50) {
    const Template& kind = engine->scene().FindObjectOfType<EnemySpawner>()->Enemies.at(0);
    auto* enemy = engine->scene().Spawn(kind, at)->GetComponent<EnemyControl>();
    enemy->maxHealth = health;
    enemy->fireDelay = enemy->startFireDelay = 1e9f;
    enemy->Spinable = false;
    enemy->minSpeed = enemy->maxSpeed = 0;
    return enemy;
  }
  // The player bullets that appeared since the last call.
  std::vector<GameObject*> NewPlayerBullets() {
    std::vector<GameObject*> now = engine->scene().FindGameObjectsWithTag(tags::kPlayerBullets);
    std::vector<GameObject*> fresh;
    for (GameObject* b : now) {
      if (!seenBullets_.count(b)) fresh.push_back(b);
    }
    seenBullets_ = std::set<GameObject*>(now.begin(), now.end());
    return fresh;
  }
  bool ShipHit() const { return ship->GetComponent<CollisionLogic>()->PlayerDeath; }

  test::TestAudio audio;  // torn down after the engine, which TearDown resets first
  PlayerController* controller = nullptr;
  PowerupManager* manager = nullptr;
  GameObject* ship = nullptr;

 private:
  std::set<GameObject*> seenBullets_;
};

}  // namespace sv::testing
