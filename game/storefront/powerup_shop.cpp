/*
 * Fills the shop with one slot for each powerup in the catalogue, spawned from the template as
 * children of this object and laid out in a grid. It runs once, so the number of slots is fixed at
 * the start.
 */
#include "game/storefront/powerup_shop.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/ui/rect_transform.h"
#include "game/powerups/powerup_list.h"
#include "game/storefront/powerup_shop_item.h"

namespace sv {

void PowerupShop::Start() {
  const PowerupList* list = PowerupList::Instance();
  if (!list || !powerupItemSlotPrefab) {
    Log::Warning("powerup shop \"" + gameObject().name + "\" has no catalogue or slot template");
    return;
  }
  int count = static_cast<int>(list->GetPowerups().size());
  for (int i = 0; i < count; ++i) {
    GameObject* slot = scene().Spawn(powerupItemSlotPrefab, {}, 0, &gameObject());
    slot->name = "Slot_" + std::to_string(i);
    if (PowerupShopItem* item = slot->GetComponent<PowerupShopItem>()) {
      // The slot's ID is its index in the catalogue's list.
      item->ID = i;
      // A popup already set on the template is kept; only an empty reference gets the shop's own.
      if (!item->powerupSelectedPopup.Alive()) item->powerupSelectedPopup = powerupSelectPopup;
    } else {
      Log::Warning("powerup slot template makes no PowerupShopItem");
    }
    // The step is added to the position the slot already has, so the template's placement shifts
    // the whole grid.
    Vec2 step{static_cast<float>(ColumnOf(i)) * offset.x, static_cast<float>(RowOf(i)) * offset.y};
    if (RectTransform* rect = slot->GetComponent<RectTransform>()) {
      rect->SetAnchoredPosition(rect->AnchoredPosition() + step);
    } else {
      slot->transform.localPosition = slot->transform.localPosition + step;
    }
  }
}

}  // namespace sv
