/*
 * Makes the template for both kinds of orb. The picture is looked up once, when the template is
 * made; each spawn then dresses a root from the captured copies and leaves the flight to
 * DropsLogic.
 */
#include "game/scenes/templates/drop_orb.h"

#include "engine/physics/circle_collider.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "game/names/tags.h"
#include "game/run/drops_logic.h"
#include "game/scenes/templates/enemy_layers.h"

namespace sv::templates {

Template DropOrb(enItemType type, const DropOrbKind& kind, const SpriteCatalogue& sprites) {
  // Every type other than Coin is built as an EXP orb.
  bool coin = type == enItemType::Coin;
  const Sprite* sprite = sprites.Find(kind.sprite, coin ? "coin orb" : "EXP orb");
  return [type, kind, sprite, coin](GameObject& root) {
    root.name = coin ? "CoinOrb" : "ExpOrb";
    root.SetTag(coin ? tags::kCoin : tags::kEXP);
    root.layer = kDropLayer;
    auto* renderer = root.AddComponent<SpriteRenderer>(sprite);
    renderer->sortingOrder = kind.sortingOrder;
    auto* collider = root.AddComponent<CircleCollider>();
    // A trigger reports the contact without pushing the ship.
    collider->isTrigger = true;
    collider->radius = kind.radius;
    auto* drops = root.AddComponent<DropsLogic>();
    drops->ItemType = type;
    drops->WaitTime = kind.WaitTime;
    drops->minItemForce = kind.minItemForce;
    drops->maxItemForce = kind.maxItemForce;
  };
}

}  // namespace sv::templates
