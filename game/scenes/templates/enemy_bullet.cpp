#include "game/scenes/templates/enemy_bullet.h"

#include "engine/physics/circle_collider.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "game/names/tags.h"
#include "game/run/bullet_move.h"
#include "game/scenes/templates/enemy_layers.h"

namespace sv::templates {

Template EnemyBullet(const EnemyBulletKind& kind, const SpriteCatalogue& sprites) {
  const Sprite* picture = sprites.Find(kind.sprite, "enemy bullet " + kind.name);
  return [kind, picture](GameObject& root) {
    root.name = kind.name;
    root.SetTag(tags::kEnemyBullets);
    root.layer = kEnemyBulletLayer;
    root.AddComponent<SpriteRenderer>(picture)->sortingOrder = kind.sortingOrder;
    root.AddComponent<CircleCollider>()->radius = kind.radius;
    root.AddComponent<BulletMove>()->maxSpeed = kind.maxSpeed;
  };
}

}  // namespace sv::templates
