/*
 * Builds the templates of the things the player collects, powerup cards and currency boxes. Each
 * factory looks its sprite up once and returns a lambda holding the result, so spawning never goes
 * back to the catalogue. The lambda gives the root the shared tag, picture and trigger circle,
 * then the component that carries the reward, and sets that component's speed last.
 */
#include "game/scenes/templates/pickup.h"

#include <algorithm>

#include "engine/physics/circle_collider.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "game/names/tags.h"
#include "game/powerups/currency_pickups.h"
#include "game/powerups/powerup_factory.h"
#include "game/scenes/templates/enemy_layers.h"

namespace sv::templates {

namespace {

constexpr int kPickupSortingOrder = 6;  // above enemies and orbs, below the ship

// The picture and the trigger circle every pickup has; the circle is a little larger than the
// picture so a pickup grazed by the ship is still caught.
void PickupBody(GameObject& root, const Sprite* sprite) {
  root.SetTag(tags::kPickup);
  root.layer = kDropLayer;
  auto* renderer = root.AddComponent<SpriteRenderer>(sprite);
  renderer->sortingOrder = kPickupSortingOrder;
  auto* collider = root.AddComponent<CircleCollider>();
  collider->isTrigger = true;
  float radius = 0.45f;
  // Without a sprite the 0.45 default stays. A sprite of 1.0 by 0.8 gets radius 0.55, just over
  // its half-width of 0.5.
  if (sprite) radius = std::max(sprite->size.x, sprite->size.y) * 0.55f;
  collider->radius = radius;
}

}  // namespace

Template CardPickup(const Card& card, const SpriteCatalogue& sprites, float speed,
                    const SpecialPowerupPrefabs& specials) {
  const Sprite* sprite = sprites.Find(card.pickupSprite, "pickup of " + card.name);
  // Copied out so that the lambda keeps no reference to the card.
  int id = card.id;
  std::string name = "Pickup_" + card.name;
  return [sprite, id, name, speed, specials](GameObject& root) {
    root.name = name;
    PickupBody(root, sprite);
    AddPowerupComponent(root, id, specials);
    if (auto* pickup = root.GetComponent<ItemPickup>()) pickup->maxSpeed = speed;
  };
}

Template CurrencyBoxPickup(CurrencyBox box, const SpriteCatalogue& sprites, float speed) {
  const char* spriteName = box == CurrencyBox::Gem         ? "gem_pickup"
                           : box == CurrencyBox::SmallGold ? "box_gold_small"
                                                           : "box_gold_large";
  const Sprite* sprite = sprites.Find(spriteName, "currency pickup");
  return [box, sprite, speed](GameObject& root) {
    root.name = "CurrencyBox";
    PickupBody(root, sprite);
    ItemPickup* pickup = nullptr;
    // Each enumerator needs its own case, because pickup is dereferenced right after the switch.
    switch (box) {
      case CurrencyBox::Gem:
        pickup = root.AddComponent<Pickup_Cash>();
        break;
      case CurrencyBox::SmallGold:
        pickup = root.AddComponent<Pickup_SmallGoldBox>();
        break;
      case CurrencyBox::LargeGold:
        pickup = root.AddComponent<Pickup_LargeGoldBox>();
        break;
    }
    pickup->maxSpeed = speed;
  };
}

}  // namespace sv::templates
