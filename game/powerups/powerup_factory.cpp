/*
 * Maps a card id to the component that carries out the card's effect and adds it to the pickup
 * object. The nuke, shield and squad powerups also receive the template they spawn when collected.
 */
#include "game/powerups/powerup_factory.h"

#include "engine/core/game_object.h"
#include "game/powerups/item_pickup.h"
#include "game/powerups/powerup_nuke.h"
#include "game/powerups/powerup_shield.h"
#include "game/powerups/powerup_sprayn_prey.h"
#include "game/powerups/powerup_squad_up.h"
#include "game/powerups/timed_stat_powerups.h"

namespace sv {

void AddPowerupComponent(GameObject& pickup, int cardId, const SpecialPowerupPrefabs& prefabs) {
  switch (cardId) {
    case Powerup_Nuke::kCardID:
      pickup.AddComponent<Powerup_Nuke>()->nukeExplosionPrefab = prefabs.nukeExplosion;
      break;
    // The plain numbers are catalogue positions, as entry k has id k, so reordering the cards
    // means changing these cases too. Two cases with the same value do not compile.
    case 1:
      pickup.AddComponent<Powerup_FireRate>();
      break;
    case 2:
      pickup.AddComponent<Powerup_Damage>();
      break;
    case 3:
      pickup.AddComponent<Powerup_MultiplyCoins>();
      break;
    case 4:
      pickup.AddComponent<Powerup_MultiplyExp>();
      break;
    case 5:
      pickup.AddComponent<Powerup_MagneticBullets>();
      break;
    case Powerup_Shield::powerUpID:
      pickup.AddComponent<Powerup_Shield>()->shieldPrefab = prefabs.shield;
      break;
    case Powerup_SquadUp::powerupID:
      pickup.AddComponent<Powerup_SquadUp>()->squadShipPrefab = prefabs.squadShip;
      break;
    case 8:
      pickup.AddComponent<Powerup_Invincibility>();
      break;
    case Powerup_SpraynPrey::powerupID:
      pickup.AddComponent<Powerup_SpraynPrey>();
      break;
    default:
      // An unknown id still gives a pickup that drifts and can be collected, with the sound but no
      // powerup effect.
      pickup.AddComponent<ItemPickup>();
      break;
  }
}

}  // namespace sv
