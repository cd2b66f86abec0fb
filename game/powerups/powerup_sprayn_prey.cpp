#include "game/powerups/powerup_sprayn_prey.h"

#include "engine/frame/engine.h"
#include "game/powerups/powerup_context.h"
#include "game/powerups/powerup_manager.h"
#include "game/run/player_controller.h"
#include "game/run/shooting_logic.h"

namespace sv {

void Powerup_SpraynPrey::Awake() {
  playerController = OnScripts<PlayerController>(scene());
  player = scene().FindWithTag(tags::kPlayer);
  hasDuration = true;
  powerupLevel = CardOf(powerupID).GetLevel();
}

void Powerup_SpraynPrey::OnDurationTimerBegin() {
  Card card = CardOf(powerupID);
  bulletLevel = static_cast<int>(card.StatAt("Fire-rate Level", powerupLevel));
  duration = card.DurationAt(powerupLevel);
  isShooting = true;
  if (PlayerController* controller = playerController.Get()) {
    originalCanShoot = controller->canShoot;
    controller->canShoot = false;
  }
  if (auto* manager = OnScripts<PowerupManager>(scene()))
    manager->PowerupActivated(powerupID, duration);
}

void Powerup_SpraynPrey::OnUpdate() {
  if (!isShooting) return;
  PlayerController* controller = playerController.Get();
  // A dead ship fires nothing; a revived one gets its fire switch back from the revive, so it
  // is held off again here for what is left of the spray.
  if (controller && controller->isDead) return;
  if (controller) controller->canShoot = false;
  cooldownTimer -= engine().time.deltaTime;
  if (cooldownTimer > 0) return;
  // The delay the previous ring chose (none before the first): the first two rings leave on
  // consecutive frames.
  cooldownTimer = newFireDelay;
  FireRing();
}

void Powerup_SpraynPrey::FireRing() {
  GameObject* ship = player.Get();
  ShootingLogic* gun = ship ? ship->GetComponent<ShootingLogic>() : nullptr;
  if (!gun) return;
  gun->PlayShootingSound();
  const Template* bullet = &gun->bullet1Prefab;
  newFireDelay = fireDelay;
  if (bulletLevel == 3) {
    newFireDelay = fireDelay * 0.5f;
    bullet = &gun->bullet3Prefab;
  } else if (bulletLevel == 2) {
    newFireDelay = fireDelay / 1.5f;
    bullet = &gun->bullet2Prefab;
  }
  if (!*bullet) return;
  Vec2 at = ship->transform.Position();
  for (int k = 0; k < kRingBullets; ++k)
    scene().Spawn(*bullet, at, static_cast<float>(k) * kRingStep);
}

void Powerup_SpraynPrey::OnDurationTimerEnd() {
  if (!isShooting) return;
  isShooting = false;
  // A ship that is down keeps its fire off; the revive, if any, switches it back on.
  if (PlayerController* controller = playerController.Get(); controller && !controller->isDead)
    controller->canShoot = originalCanShoot;
  if (auto* manager = OnScripts<PowerupManager>(scene())) manager->PowerupDeactivated(powerupID);
}

void Powerup_SpraynPrey::OnDestroy() {
  OnDurationTimerEnd();
}

}  // namespace sv
