/*
 * Makes the backdrop's drifting objects as templates: functions that keep copies of their settings
 * and dress an empty root at each spawn. Both kinds borrow ItemPickup as their mover.
 */
#include "game/scenes/templates/backdrop_pieces.h"

#include "engine/render/sprite_renderer.h"
#include "game/powerups/item_pickup.h"

namespace sv::templates {

Template BackdropPlanet(std::string name, int sortingOrder) {
  return [name, sortingOrder](GameObject& root) {
    root.name = name;
    root.AddComponent<SpriteRenderer>()->sortingOrder = sortingOrder;
    root.AddComponent<ItemPickup>();
  };
}

void SetBackdropPlanetSpeed(GameObject& planet, float speed) {
  // An object without the mover is left as it is.
  if (auto* mover = planet.GetComponent<ItemPickup>()) mover->maxSpeed = speed;
}

Template BackdropOverlay(const Sprite* sprite, int sortingOrder, float speed) {
  return [sprite, sortingOrder, speed](GameObject& root) {
    root.name = "Overlay";
    root.AddComponent<SpriteRenderer>(sprite)->sortingOrder = sortingOrder;
    root.AddComponent<ItemPickup>()->maxSpeed = speed;
  };
}

}  // namespace sv::templates
