/*
 * Spawns the bubble on collection and keeps the hidden pickup as its watcher: OnUpdate ends the
 * powerup once the bubble is gone. indicatorShown_ pairs each activation with a single
 * deactivation, whether OnUpdate or OnDestroy gets there first.
 */
#include "game/powerups/powerup_shield.h"

#include "game/powerups/powerup_context.h"
#include "game/powerups/powerup_manager.h"
#include "game/powerups/shield.h"

namespace sv {

void Powerup_Shield::Awake() {
  powerupLevel = CardOf(powerUpID).GetLevel();
}

void Powerup_Shield::UseItem(GameObject& _player) {
  ItemPickup::UseItem(_player);
  if (shieldPrefab) {
    GameObject* bubble = scene().Spawn(shieldPrefab, {0, 0});
    if (Shield* s = bubble->GetComponent<Shield>()) {
      s->SetParent(_player);
      // The stat is read at the level stored in Awake, then cut to a whole number of hits.
      s->SetLives(static_cast<int>(CardOf(powerUpID).StatAt("Extra Life", powerupLevel)));
      shield = s;
    }
  }
  if (auto* manager = OnScripts<PowerupManager>(scene())) {
    manager->PowerupActivated(powerUpID, 0);
    indicatorShown_ = true;
  }
  // If no bubble was made, shield is not alive and the next OnUpdate ends the powerup.
  isActivated = true;
  HidePowerup();
}

void Powerup_Shield::OnUpdate() {
  if (!isActivated || shield.Alive()) return;
  isActivated = false;
  if (indicatorShown_) {
    indicatorShown_ = false;
    if (auto* manager = OnScripts<PowerupManager>(scene())) manager->PowerupDeactivated(powerUpID);
  }
  scene().Destroy(&gameObject());
}

void Powerup_Shield::OnDestroy() {
  if (!indicatorShown_) return;
  indicatorShown_ = false;
  if (auto* manager = OnScripts<PowerupManager>(scene())) manager->PowerupDeactivated(powerUpID);
}

}  // namespace sv
