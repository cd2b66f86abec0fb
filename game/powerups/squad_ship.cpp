/*
 * Runs one escort ship from its fly-in to its death. Awake switches its colliders off and picks
 * its bullet and look; OnFlyInAnimationEnd switches them on, starts the endless FireRoutine and
 * may add a bubble. From then on OnTriggerEnter counts hits down in `lives`, and the last one
 * leads to Die.
 */
#include "game/powerups/squad_ship.h"

#include "engine/frame/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/powerups/powerup_context.h"
#include "game/powerups/shield.h"
#include "game/run/player_controller.h"
#include "game/run/shooting_logic.h"
#include "game/services/audio_manager.h"

namespace sv {

void SquadShip::Awake() {
  SetCollidersEnabled(false);  // out of reach while it flies in
  playerController_ = OnScripts<PlayerController>(scene());
  // With no controller or gun to ask, bulletPrefab stays as the template set it; if that is empty,
  // FireRoutine still plays its sound but spawns nothing.
  if (PlayerController* controller = playerController_.Get()) {
    if (ShootingLogic* gun = controller->playerShootingLogic.Get())
      bulletPrefab = gun->bullet3Prefab;
  }
  if (!shipSprites.empty()) {
    int pick = engine().random.Range(0, static_cast<int>(shipSprites.size()));
    if (auto* renderer = gameObject().GetComponentInChildren<SpriteRenderer>(true))
      renderer->sprite = shipSprites[static_cast<size_t>(pick)];
  }
}

void SquadShip::SetCollidersEnabled(bool on) {
  for (Collider* c : gameObject().GetComponents<Collider>()) c->SetEnabled(on);
}

void SquadShip::OnFlyInAnimationEnd() {
  // A repeated animation event must not get past here: it would start a second FireRoutine,
  // doubling the fire, and could add another bubble.
  if (arrived_) return;
  arrived_ = true;
  SetCollidersEnabled(true);
  StartRoutine(FireRoutine());
  if ((lives != 3 && lives != 2) || !shieldPrefab) return;
  GameObject* bubble = scene().Spawn(shieldPrefab, transform().Position(), 0, &gameObject());
  if (Shield* shield = bubble->GetComponent<Shield>()) {
    shield->SetParent(gameObject());
    // Three lives: a bubble of two hits; two lives: the template's own one-hit bubble.
    if (lives == 3) shield->SetLives(2);
  }
}

Routine SquadShip::FireRoutine() {
  for (;;) {
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX("Player_Shoot");
    if (bulletPrefab) {
      // The offset turns with the ship, but the pair is spread along the world's y axis. An
      // unrotated ship at (-7.4, 2.5) with the offset (0, 0.5) has its muzzle at y = 3, so the
      // bullets start at y = 3.5 and 2.5.
      Vec2 muzzle = transform().Position() + Rotate(bulletOffset, transform().Rotation());
      scene().Spawn(bulletPrefab, muzzle + Vec2{0, 0.5f}, 0);
      scene().Spawn(bulletPrefab, muzzle - Vec2{0, 0.5f}, 0);
    }
    WaitSeconds wait{fireDelay};
    co_await wait;
  }
}

void SquadShip::OnTriggerEnter(Collider& other) {
  // A contact reported after the last hit would otherwise play the death sound and spawn the
  // explosion again.
  if (dead_) return;
  GameObject& hit = other.gameObject();
  if (!hit.CompareTag(tags::kEnemyBullets) && !hit.CompareTag(tags::kEnemy)) return;
  if (--lives > 0) return;  // what hit it flies on
  scene().Destroy(&hit);
  Die();
}

void SquadShip::Die() {
  dead_ = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX("SquadShip_Death");
  scene().Destroy(&gameObject());
  if (explosionPrefab)
    scene().Spawn(explosionPrefab, transform().Position(), transform().Rotation());
}

}  // namespace sv
