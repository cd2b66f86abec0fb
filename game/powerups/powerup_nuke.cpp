/*
 * Spawns the blast as a child of the ship, counts the powerup and destroys the pickup at once,
 * since the blast runs by itself.
 */
#include "game/powerups/powerup_nuke.h"

#include "game/powerups/powerup_context.h"
#include "game/powerups/powerup_manager.h"

namespace sv {

void Powerup_Nuke::UseItem(GameObject& _player) {
  ItemPickup::UseItem(_player);
  if (nukeExplosionPrefab)
    scene().Spawn(nukeExplosionPrefab, _player.transform.Position(), 0, &_player);
  if (auto* manager = OnScripts<PowerupManager>(scene())) manager->NotePowerupBegun(kCardID);
  scene().Destroy(&gameObject());
}

}  // namespace sv
