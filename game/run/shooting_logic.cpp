/*
 * Runs the gun of the ship: a cooldown counts down, and once it is over and fire is held, the
 * bullets of the current level are spawned and the next wait is worked out. The timer moves only
 * inside UpdateShooting, so that has to be called every frame. The level is read afresh from
 * ExpLogic on each call, so a level-up needs no message to the gun.
 */
#include "game/run/shooting_logic.h"

#include <algorithm>

#include "engine/frame/engine.h"
#include "game/names/tags.h"
#include "game/run/bullet_move.h"
#include "game/run/exp_logic.h"
#include "game/run/menu_logic.h"
#include "game/run/player_controller.h"
#include "game/services/audio_manager.h"

namespace sv {

void ShootingLogic::Start() {
  if (GameObject* scripts = scene().FindWithTag(tags::kScripts)) {
    playerController = scripts->GetComponent<PlayerController>();
    expLogic = scripts->GetComponent<ExpLogic>();
  }
}

const FirePattern* ShootingLogic::PatternFor(int fireLevel) const {
  if (fireLevel < 1 || firePatterns.empty()) return nullptr;
  // Level 1 is row 0, and levels past the table use its last row: with 5 rows, level 7 gives
  // min(7, 5) - 1 = 4. The check above keeps the subtraction from wrapping around.
  size_t row = std::min(static_cast<size_t>(fireLevel), firePatterns.size()) - 1;
  return &firePatterns[row];
}

const Template* ShootingLogic::BulletTemplate(int kind) const {
  switch (kind) {
    case 1:
      return &bullet1Prefab;
    case 2:
      return &bullet2Prefab;
    case 3:
      return &bullet3Prefab;
    default:
      return nullptr;
  }
}

void ShootingLogic::UpdateShooting() {
  if (ExpLogic* exp = expLogic.Get()) level = exp->Level;
  // The timer also runs while fire is not held and may drop below zero, so a press after a long
  // enough break fires at once.
  cooldownTimer -= engine().time.deltaTime;
  const Input& input = scene().Part<Input>();
  if ((input.PointerHeld() || input.KeyHeld(Key::Fire)) && cooldownTimer <= 0) {
    // The wait is the one the previous shot worked out: a new level or multiplier shows one
    // shot late, and the first shot of a run is followed by a second on the next frame.
    cooldownTimer = newFireDelay;
    Fire();
  }
}

void ShootingLogic::Fire() {
  Transform& ship = transform();
  float rotation = ship.Rotation();
  Vec2 muzzle = ship.Position() + Rotate(bulletOffset, rotation);
  PlayShootingSound();

  const FirePattern* pattern = PatternFor(level);
  if (!pattern) return;
  PlayerController* controller = playerController.Get();
  bool homing = controller && controller->isHoming;
  // An unknown bullet kind spawns nothing, yet the wait below is still set.
  if (const Template* prefab = BulletTemplate(pattern->bullet); prefab && *prefab) {
    for (float k : pattern->k) {
      GameObject* bullet = scene().Spawn(*prefab, muzzle + kSpacing * k, rotation);
      if (auto* move = bullet->GetComponent<BulletMove>()) move->isHoming = homing;
    }
  }

  // Every factor divides, so a larger one means faster fire: a divisor of 2 with multipliers 2 and
  // 1 gives 0.4 / 2 / 2 / 1 = 0.1 s.
  newFireDelay = fireDelay / pattern->delayDivisor;
  if (controller) {
    newFireDelay =
        newFireDelay / controller->fireRateMultiplier / controller->bonusMultiplier_firerate;
  }
}

void ShootingLogic::PlayShootingSound() {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX("Player_Shoot");
}

void ShootingLogic::StartGame() {
  if (GameObject* base = baseShip.Get()) scene().Destroy(base);
  if (MenuLogic* menu = menuLogic.Get()) menu->StartGame();
}

}  // namespace sv
