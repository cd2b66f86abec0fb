#include "game/run/player_controller.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/physics/box_collider.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "game/run/shooting_logic.h"
#include "game/shop/ship_bonuses.h"
#include "game/shop/ship_list.h"

namespace sv {

void PlayerController::Start() {
  dragTime = 0;
  ReadScreenBounds();
  // Measured on the sprite the scene gave the ship, before the selected ship's own picture
  // replaces it, so every ship flies within the same limits.
  spriteSize = {};
  if (SpriteRenderer* renderer = ShipRenderer()) {
    Rect bounds = renderer->Bounds();
    spriteSize = Vec2{bounds.w, bounds.h} * 0.5f;
  }
  DressAsSelectedShip();
}

void PlayerController::DressAsSelectedShip() {
  GameObject* player = Player.Get();
  if (!player) return;
  playerShootingLogic = player->GetComponent<ShootingLogic>();
  ShipList* list = ShipList::Instance();
  if (!list) {
    Log::Warning("player ship: no ship catalogue, flying the ship as the scene built it");
    return;
  }
  Ship ship = list->GetSelectedShip();
  if (SpriteRenderer* renderer = ShipRenderer(); renderer && sprites) {
    renderer->sprite = sprites->Find(ship.sprite, "ship " + std::to_string(ship.id));
  }
  if (BoxCollider* box = ShipCollider()) {
    box->offset = ship.colliderOffset;
    box->size = ship.colliderSize;
  }
  if (firePrefab) {
    for (Vec2 point : ship.engineFire) {
      GameObject* flame = scene().Spawn(firePrefab, player->transform.TransformPoint(point),
                                        player->transform.Rotation(), player);
      flame->transform.localPosition = point;
      flame->transform.localRotation = 0;
    }
  }

  ShipBonusMultipliers bonus{bonusMultiplier_firerate, bonusMultiplier_damage, bonusMultiplier_exp,
                             bonusMultiplier_coin};
  ApplyShipBonuses(ship.bonuses, bonus);
  bonusMultiplier_firerate = bonus.firerate;
  bonusMultiplier_damage = bonus.damage;
  bonusMultiplier_exp = bonus.exp;
  bonusMultiplier_coin = bonus.coin;
}

void PlayerController::ReadScreenBounds() {
  screenBounds = scene().Part<Camera>().TopRightWorldPoint();
}

Vec2 PlayerController::ClampToScreen(Vec2 p) const {
  // A view narrower than the ship itself leaves no room either side: the ship sits centred.
  auto clamp = [](float v, float half) { return half > 0 ? std::clamp(v, -half, half) : 0.0f; };
  return {clamp(p.x, screenBounds.x - spriteSize.x), clamp(p.y, screenBounds.y - spriteSize.y)};
}

void PlayerController::Update() {
  GameObject* player = Player.Get();
  // The window may have changed since the last frame: the limits follow it at once, and a
  // ship that a smaller window left outside them is pushed back in by the edge.
  ReadScreenBounds();
  if (player) {
    Vec2 at = player->transform.Position();
    if (Vec2 inside = ClampToScreen(at); inside != at) player->transform.SetPosition(inside);
  }
  if (player && canMove) {
    const Input& input = scene().Part<Input>();
    // Release before press: a release and a new press in one frame leave a fresh drag.
    if (input.PointerUp()) {
      grabbing = false;
      dragTime = 0;
    }
    if (input.PointerDown()) StartDrag();
    if (grabbing) {
      MoveShip();
      dragTime += engine().time.deltaTime;
    } else if (Vec2 direction = input.MoveDirection(); direction != Vec2{}) {
      SteerShip(direction);
      dragTime += engine().time.deltaTime;
      steering = true;
    } else if (steering) {
      // Letting go of the keys ends the flight as lifting the finger ends a drag.
      steering = false;
      dragTime = 0;
    }
    if (canShoot) {
      if (ShootingLogic* gun = playerShootingLogic.Get()) gun->UpdateShooting();
    }
  }
}

SpriteRenderer* PlayerController::ShipRenderer() const {
  GameObject* player = Player.Get();
  return player ? player->GetComponent<SpriteRenderer>() : nullptr;
}

BoxCollider* PlayerController::ShipCollider() const {
  GameObject* player = Player.Get();
  return player ? player->GetComponent<BoxCollider>() : nullptr;
}

Vec2 PlayerController::PointerWorld() const {
  return scene().Part<Camera>().ScreenToWorldPoint(scene().Part<Input>().PointerPosition());
}

void PlayerController::StartDrag() {
  mouseStartPosition = PointerWorld();
  playerPosition = Player->transform.Position();
  grabbing = true;
}

void PlayerController::MoveShip() {
  Transform& ship = Player->transform;
  // The ship follows the finger's displacement since the drag began, not the finger itself.
  Vec2 target = ClampToScreen(playerPosition - (mouseStartPosition - PointerWorld()));
  ship.SetPosition(Vec2::MoveTowards(ship.Position(), target, dragSpeed * engine().time.deltaTime));
}

void PlayerController::SteerShip(Vec2 direction) {
  Transform& ship = Player->transform;
  Vec2 target = ship.Position() + direction * (dragSpeed * engine().time.deltaTime);
  target.x = std::clamp(target.x, spriteSize.x - screenBounds.x, screenBounds.x - spriteSize.x);
  target.y = std::clamp(target.y, spriteSize.y - screenBounds.y, screenBounds.y - spriteSize.y);
  ship.SetPosition(target);
}

void PlayerController::SetInvincible(bool b) {
  isInvincible = b;
  if (b) {
    StartRoutine(FadeToInvincibleTransparency());
  } else {
    StartRoutine(FadeToNormalTransparency());
  }
}

// Both fades take the colour once and step its alpha by the frame time, 1 per second, each
// frame until they pass their mark; a fade already running is not stopped by the other.
Routine PlayerController::FadeToInvincibleTransparency() {
  Ref<SpriteRenderer> renderer = ShipRenderer();
  if (!renderer) co_return;
  Color color = renderer->color;
  while (color.a > invincibilityTransparency) {
    color.a -= engine().time.deltaTime;
    renderer->color = color;
    co_await NextFrame{};
    if (!renderer) co_return;
  }
}

Routine PlayerController::FadeToNormalTransparency() {
  Ref<SpriteRenderer> renderer = ShipRenderer();
  if (!renderer) co_return;
  Color color = renderer->color;
  while (color.a < 1) {
    color.a += engine().time.deltaTime;
    renderer->color = color;
    co_await NextFrame{};
    if (!renderer) co_return;
  }
}

void PlayerController::SetDead(bool b) {
  isDead = b;
  canShoot = !b;
  dragTime = 0;
  grabbing = false;
  steering = false;
  canMove = !b;
  GameObject* player = Player.Get();
  if (!player) return;
  if (BoxCollider* box = ShipCollider()) box->SetEnabled(!b);
  // The ship's own picture and every one below it, the engine flames included.
  std::vector<SpriteRenderer*> renderers;
  player->GetComponentsInChildren(renderers, true);
  for (SpriteRenderer* renderer : renderers) renderer->SetEnabled(!b);
}

void PlayerController::EnablePlayer() {
  dragTime = 0;
  canShoot = true;
  grabbing = false;
  steering = false;
  canMove = true;
}

void PlayerController::DisablePlayer() {
  canShoot = false;
  dragTime = 0;
  grabbing = false;
  steering = false;
  canMove = false;
}

void PlayerController::AddDragTime() {
  dragTime += engine().time.deltaTime;
}

void PlayerController::EndDragTime() {
  dragTime = 0;
}

}  // namespace sv
