#include "game/scenes/player_ship.h"

#include "engine/core/scene.h"
#include "game/content/game_content.h"
#include "game/run/collision_logic.h"
#include "game/run/menu_logic.h"
#include "game/run/player_controller.h"
#include "game/run/shooting_logic.h"
#include "game/run/tags.h"
#include "game/scenes/templates/engine_flame.h"
#include "game/scenes/templates/player_bullet.h"

namespace sv {

GameObject* AddPlayerShip(Scene& scene, const GameContent& content, GameObject& scripts) {
  const Tuning& tuning = content.tuning;
  const Weapons& weapons = content.weapons;

  GameObject* player = scene.Create("PlayerShip");
  player->SetTag(tags::kPlayer);
  player->transform.SetPosition(tuning.playerShip.startPosition);

  auto* gun = player->AddComponent<ShootingLogic>();
  gun->bulletOffset = weapons.bulletOffset;
  gun->firePatterns = weapons.firePatterns;
  Template* prefabs[] = {&gun->bullet1Prefab, &gun->bullet2Prefab, &gun->bullet3Prefab};
  for (size_t i = 0; i < weapons.bullets.size() && i < 3; ++i) {
    *prefabs[i] = templates::PlayerBullet(weapons.bullets[i]);
  }
  auto* collision = player->AddComponent<CollisionLogic>();

  auto* controller = scripts.GetComponent<PlayerController>();
  if (controller) {
    controller->Player = player;
    controller->firePrefab = templates::EngineFlame(tuning.playerShip);
    controller->invincibilityTransparency = tuning.playerController.invincibilityTransparency;
  }
  collision->playerController = controller;
  if (auto* menu = scripts.GetComponent<MenuLogic>()) {
    menu->player = player;
    gun->menuLogic = menu;
  }
  return player;
}

}  // namespace sv
