/*
 * Builds the ship that the player flies and connects it to the run. The object gets its picture,
 * trigger box, gun and collision handling first; afterwards the controller and the menu are
 * fetched from the scripts object and given the ship, so both must have been added there already.
 * A missing one is tolerated, and its links are left out.
 */
#include "game/scenes/player_ship.h"

#include "engine/core/scene.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/content/game_content.h"
#include "game/names/tags.h"
#include "game/run/collision_logic.h"
#include "game/run/menu_logic.h"
#include "game/run/player_controller.h"
#include "game/run/shooting_logic.h"
#include "game/scenes/templates/engine_flame.h"
#include "game/scenes/templates/player_bullet.h"

namespace sv {

namespace {
constexpr int kPlayerShipSortingOrder = 10;
}  // namespace

GameObject* AddPlayerShip(Scene& scene, const GameContent& content, GameObject& scripts) {
  const Tuning& tuning = content.tuning;
  const Weapons& weapons = content.weapons;

  GameObject* player = scene.Create("PlayerShip");
  player->SetTag(tags::kPlayer);
  player->transform.SetPosition(tuning.playerShip.startPosition);
  // The scene's own picture: its size bounds where every ship may fly, whichever is selected.
  auto* sprite = player->AddComponent<SpriteRenderer>();
  sprite->sprite = content.sprites->Find(tuning.playerShip.sprite, "player ship");
  sprite->sortingOrder = kPlayerShipSortingOrder;
  auto* box = player->AddComponent<BoxCollider>();
  box->isTrigger = true;
  // The hit box is 70% of the picture on both axes, so a 100 by 200 sprite gets a box of 70 by 140
  // and its outer edge does not register hits. Without a sprite the box keeps its default size.
  if (sprite->sprite) box->size = sprite->sprite->size * 0.7f;

  auto* gun = player->AddComponent<ShootingLogic>();
  gun->bulletOffset = weapons.bulletOffset;
  gun->firePatterns = weapons.firePatterns;
  // Lets the loop fill three separate fields by index: bullets[0] goes to bullet1Prefab,
  // bullets[1] to bullet2Prefab and bullets[2] to bullet3Prefab. A shorter list leaves the
  // remaining prefabs untouched, and entries after the third are ignored.
  Template* prefabs[] = {&gun->bullet1Prefab, &gun->bullet2Prefab, &gun->bullet3Prefab};
  for (size_t i = 0; i < weapons.bullets.size() && i < 3; ++i) {
    *prefabs[i] = templates::PlayerBullet(weapons.bullets[i], *content.sprites);
  }
  auto* collision = player->AddComponent<CollisionLogic>();

  auto* controller = scripts.GetComponent<PlayerController>();
  if (controller) {
    controller->Player = player;
    // A raw pointer, so the content's sprite catalogue has to outlive the controller's use of it.
    controller->sprites = content.sprites.get();
    controller->firePrefab =
        templates::EngineFlame(tuning.playerShip.engineFlameSprite, *content.sprites);
    controller->invincibilityTransparency = tuning.playerController.invincibilityTransparency;
  }
  // Outside the check above, so this is null when the scripts object has no PlayerController.
  collision->playerController = controller;
  if (auto* menu = scripts.GetComponent<MenuLogic>()) {
    menu->player = player;
    menu->playerCollider = box;
    gun->menuLogic = menu;
  }
  return player;
}

}  // namespace sv
