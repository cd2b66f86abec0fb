#include "game/powerups/powerup_factory.h"

#include "engine/core/game_object.h"
#include "game/powerups/item_pickup.h"

namespace sv {

void AddPowerupComponent(GameObject& pickup, int cardId) {
  switch (cardId) {
    default:
      pickup.AddComponent<ItemPickup>();
      break;
  }
}

}  // namespace sv
