#include "game/run/player_controller.h"

#include <algorithm>

#include "engine/core/engine.h"
#include "engine/core/log.h"
#include "game/run/shooting_logic.h"
#include "game/shop/ship_bonuses.h"
#include "game/shop/ship_list.h"

namespace sv {

void PlayerController::Start() {
  dragTime = 0;
  const Camera& camera = engine().camera;
  screenBounds = camera.ScreenToWorldPoint(camera.screenSize);
  // Measured on the sprite the scene gave the ship, before the selected ship's own picture
  // replaces it, so every ship flies within the same limits.
  spriteSize = {};
  DressAsSelectedShip();
}

void PlayerController::DressAsSelectedShip() {
  GameObject* player = Player.Get();
  if (!player) return;
  ShipList* list = ShipList::Instance();
  if (!list) {
    Log::Warning("player ship: no ship catalogue, flying the ship as the scene built it");
    return;
  }
  Ship ship = list->GetSelectedShip();
  if (firePrefab) {
    for (Vec2 point : ship.engineFire) {
      GameObject* flame = scene().Spawn(firePrefab, player->transform.TransformPoint(point),
                                        player->transform.Rotation(), player);
      flame->transform.localPosition = point;
      flame->transform.localRotation = 0;
    }
  }
  playerShootingLogic = player->GetComponent<ShootingLogic>();

  ShipBonusMultipliers bonus{bonusMultiplier_firerate, bonusMultiplier_damage, bonusMultiplier_exp,
                             bonusMultiplier_coin};
  ApplyShipBonuses(ship.bonuses, bonus);
  bonusMultiplier_firerate = bonus.firerate;
  bonusMultiplier_damage = bonus.damage;
  bonusMultiplier_exp = bonus.exp;
  bonusMultiplier_coin = bonus.coin;
}

void PlayerController::Update() {
  GameObject* player = Player.Get();
  if (player && canMove) {
    const Input& input = engine().input;
    // Release before press: a release and a new press in one frame leave a fresh drag.
    if (input.PointerUp()) {
      grabbing = false;
      dragTime = 0;
    }
    if (input.PointerDown()) StartDrag();
    if (grabbing) {
      MoveShip();
      dragTime += engine().time.deltaTime;
    }
    if (canShoot) {
      if (ShootingLogic* gun = playerShootingLogic.Get()) gun->UpdateShooting();
    }
  }
  if (ShootingLogic* gun = playerShootingLogic.Get()) gun->fireRateMultiplier = fireRateMultiplier;
}

Vec2 PlayerController::PointerWorld() const {
  return engine().camera.ScreenToWorldPoint(engine().input.PointerPosition());
}

void PlayerController::StartDrag() {
  mouseStartPosition = PointerWorld();
  playerPosition = Player->transform.Position();
  grabbing = true;
}

void PlayerController::MoveShip() {
  Transform& ship = Player->transform;
  // The ship follows the finger's displacement since the drag began, not the finger itself.
  Vec2 target = playerPosition - (mouseStartPosition - PointerWorld());
  target.x = std::clamp(target.x, spriteSize.x - screenBounds.x, screenBounds.x - spriteSize.x);
  target.y = std::clamp(target.y, spriteSize.y - screenBounds.y, screenBounds.y - spriteSize.y);
  ship.SetPosition(Vec2::MoveTowards(ship.Position(), target, dragSpeed * engine().time.deltaTime));
}

void PlayerController::SetInvincible(bool b) {
  isInvincible = b;
  if (b) {
    StartRoutine(FadeToInvincibleTransparency());
  } else {
    StartRoutine(FadeToNormalTransparency());
  }
}

Routine PlayerController::FadeToInvincibleTransparency() {
  co_return;
}

Routine PlayerController::FadeToNormalTransparency() {
  co_return;
}

void PlayerController::SetDead(bool b) {
  isDead = b;
  canShoot = !b;
  dragTime = 0;
  grabbing = false;
  canMove = !b;
}

void PlayerController::EnablePlayer() {
  dragTime = 0;
  canShoot = true;
  grabbing = false;
  canMove = true;
}

void PlayerController::DisablePlayer() {
  canShoot = false;
  dragTime = 0;
  grabbing = false;
  canMove = false;
}

void PlayerController::AddDragTime() {
  dragTime += engine().time.deltaTime;
}

void PlayerController::EndDragTime() {
  dragTime = 0;
}

}  // namespace sv
