#include "game/powerups/powerup_factory.h"

#include "engine/core/game_object.h"
#include "game/powerups/item_pickup.h"
#include "game/powerups/timed_stat_powerups.h"

namespace sv {

void AddPowerupComponent(GameObject& pickup, int cardId) {
  switch (cardId) {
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
    case 8:
      pickup.AddComponent<Powerup_Invincibility>();
      break;
    default:
      pickup.AddComponent<ItemPickup>();
      break;
  }
}

}  // namespace sv
