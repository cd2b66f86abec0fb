/*
 * Applies timed effects to the player's controller and reports their start and end to the powerup
 * manager. TimedStatPowerup does the shared work around the virtual Apply, which each stat powerup
 * overrides to set or reset its one field. Powerup_Invincibility stands apart and times itself
 * with a routine. In both, running_ marks an effect that still has to be undone, so OnDestroy can
 * do it when the pickup goes early and does nothing after a normal end.
 */
#include "game/powerups/timed_stat_powerups.h"

#include "engine/frame/engine.h"
#include "game/powerups/powerup_context.h"
#include "game/powerups/powerup_manager.h"
#include "game/run/player_controller.h"

namespace sv {

void TimedStatPowerup::Awake() {
  playerController_ = OnScripts<PlayerController>(scene());
  powerupManager_ = OnScripts<PowerupManager>(scene());
  powerupLevel = CardOf(powerupID).GetLevel();
  hasDuration = true;
}

PlayerController* TimedStatPowerup::Controller() const {
  return playerController_.Get();
}

PowerupManager* TimedStatPowerup::Manager() const {
  return powerupManager_.Get();
}

float TimedStatPowerup::StatValue(std::string_view stat) const {
  return CardOf(powerupID).StatAt(stat, powerupLevel);
}

void TimedStatPowerup::OnDurationTimerBegin() {
  // Without a controller the effect is skipped, yet the manager is still told of the start, and
  // later of the end.
  if (PlayerController* controller = Controller()) Apply(*controller, true);
  running_ = true;
  duration = CardOf(powerupID).DurationAt(powerupLevel);
  if (PowerupManager* manager = Manager()) manager->PowerupActivated(powerupID, duration);
}

void TimedStatPowerup::OnDurationTimerEnd() {
  running_ = false;
  if (PlayerController* controller = Controller()) Apply(*controller, false);
  if (PowerupManager* manager = Manager()) manager->PowerupDeactivated(powerupID);
}

void TimedStatPowerup::OnDestroy() {
  // Calls the normal end, so the field's reset and the manager's notice stay in one place.
  if (running_) OnDurationTimerEnd();
}

void Powerup_FireRate::Apply(PlayerController& controller, bool begin) {
  // The factor is set, not multiplied in, so a second pickup does not stack: two that both read
  // 1.5 give 1.5, not 2.25. The end writes the neutral 1 whatever the field holds by then.
  controller.fireRateMultiplier = begin ? StatValue("Fire-rate") : 1;
}

void Powerup_Damage::Apply(PlayerController& controller, bool begin) {
  controller.attackDamageMultiplier = begin ? StatValue("Damage") : 1;
}

void Powerup_MultiplyCoins::Apply(PlayerController& controller, bool begin) {
  controller.coinMultiplier = begin ? StatValue("Coins") : 1;
}

void Powerup_MultiplyExp::Apply(PlayerController& controller, bool begin) {
  controller.expMultiplier = begin ? StatValue("EXP") : 1;
}

void Powerup_MagneticBullets::Apply(PlayerController& controller, bool begin) {
  controller.isHoming = begin;
}

void Powerup_Invincibility::Awake() {
  playerController_ = OnScripts<PlayerController>(scene());
  powerupLevel = CardOf(kID).GetLevel();
}

void Powerup_Invincibility::UseItem(GameObject& _player) {
  ItemPickup::UseItem(_player);
  // Must come before StartRoutine, because Invincible waits for `duration`; the manager is given
  // the same value, so the two times agree.
  duration = CardOf(kID).DurationAt(powerupLevel);
  if (auto* manager = OnScripts<PowerupManager>(scene())) manager->PowerupActivated(kID, duration);
  StartRoutine(Invincible());
}

Routine Powerup_Invincibility::Invincible() {
  running_ = true;
  if (PlayerController* controller = playerController_.Get()) controller->SetInvincible(true);
  WaitSeconds wait{duration};
  co_await wait;
  // Cleared before the Destroy below, so OnDestroy finds nothing left to undo.
  running_ = false;
  if (PlayerController* controller = playerController_.Get()) controller->SetInvincible(false);
  if (auto* manager = OnScripts<PowerupManager>(scene())) manager->PowerupDeactivated(kID);
  scene().Destroy(&gameObject());
}

void Powerup_Invincibility::OnDestroy() {
  // Still true only if the pickup goes during the wait; the routine's closing steps are then done
  // here instead.
  if (!running_) return;
  running_ = false;
  if (PlayerController* controller = playerController_.Get()) controller->SetInvincible(false);
  if (auto* manager = OnScripts<PowerupManager>(scene())) manager->PowerupDeactivated(kID);
}

}  // namespace sv
