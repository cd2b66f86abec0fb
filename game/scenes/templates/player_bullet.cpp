/*
 * Turns a bullet kind into a template that builds one bullet: a sprite, a trigger box and a
 * BulletMove carrying the kind's speed and damage.
 */
#include "game/scenes/templates/player_bullet.h"

#include "engine/physics/box_collider.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "game/names/tags.h"
#include "game/run/bullet_move.h"

namespace sv::templates {

namespace {
constexpr int kPlayerBulletSortingOrder = 5;  // under the ships, over the backdrop
}  // namespace

Template PlayerBullet(const PlayerBulletKind& kind, const SpriteCatalogue& sprites) {
  const Sprite* sprite = sprites.Find(kind.sprite, "player bullet");
  // The kind is captured by value, so the caller's copy may go; the sprite stays a plain pointer,
  // which is why the catalogue has to live on.
  return [kind, sprite](GameObject& root) {
    root.name = "PlayerBullet";
    root.SetTag(tags::kPlayerBullets);
    root.layer = kPlayerBulletLayer;
    auto* renderer = root.AddComponent<SpriteRenderer>(sprite);
    renderer->sortingOrder = kPlayerBulletSortingOrder;
    auto* box = root.AddComponent<BoxCollider>();
    box->isTrigger = true;
    box->size = kind.colliderSize;
    auto* move = root.AddComponent<BulletMove>();
    move->maxSpeed = kind.maxSpeed;
    move->Damage = kind.Damage;
  };
}

}  // namespace sv::templates
