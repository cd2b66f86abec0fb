/*
 * Turns an enemy's data into a template that builds the whole enemy. The picture is looked up
 * once, and the data and the nested templates are copied into the function, so neither argument
 * has to outlive the call. Each spawn adds picture, body and collider, then hands the values to
 * EnemyControl.
 */
#include "game/scenes/templates/enemy.h"

#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "game/names/tags.h"
#include "game/run/enemy_control.h"
#include "game/scenes/templates/enemy_layers.h"

namespace sv::templates {
namespace {

// Any shape that is not a circle becomes a box. The collider stays solid, as isTrigger is not set.
void AddCollider(GameObject& root, const ColliderShape& shape) {
  if (shape.kind == ColliderShape::Kind::Circle) {
    auto* circle = root.AddComponent<CircleCollider>();
    circle->radius = shape.radius;
    circle->offset = shape.offset;
  } else {
    auto* box = root.AddComponent<BoxCollider>();
    box->size = shape.size;
    box->offset = shape.offset;
  }
}

}  // namespace

Template Enemy(const EnemyKind& kind, EnemyPrefabs prefabs, const SpriteCatalogue& sprites) {
  const Sprite* picture = sprites.Find(kind.sprite, "enemy " + kind.name);
  return [kind, prefabs, picture](GameObject& root) {
    root.name = kind.name;
    root.SetTag(tags::kEnemy);
    root.layer = kEnemyLayer;

    // An orb carries its picture on a first child, the point it explodes from.
    GameObject* pictureObject = &root;
    // Only an orb gets the extra child; collider, body and EnemyControl stay on the root for every
    // type.
    if (kind.EnemyType == enEnemyType::Orb) pictureObject = root.scene().Create("Core", &root);
    auto* renderer = pictureObject->AddComponent<SpriteRenderer>(picture);
    renderer->sortingOrder = kind.sortingOrder;

    // Kinematic, so that collisions and forces do not push the enemy about.
    root.AddComponent<Rigidbody>()->isKinematic = true;
    AddCollider(root, kind.collider);

    auto* enemy = root.AddComponent<EnemyControl>();
    enemy->EnemyType = kind.EnemyType;
    // EnemyControl must get the renderer made above, since an orb has none on its root.
    enemy->sprite = renderer;
    enemy->coinsNum = kind.coinsNum;
    enemy->expNum = kind.expNum;
    enemy->coinsPrefab = prefabs.coinsPrefab;
    enemy->expPrefab = prefabs.expPrefab;
    enemy->itemDrops = prefabs.itemDrops;
    enemy->minSpeed = kind.minSpeed;
    enemy->maxSpeed = kind.maxSpeed;
    enemy->Spinable = kind.Spinable;
    enemy->minRotSpeed = kind.minRotSpeed;
    enemy->maxRotSpeed = kind.maxRotSpeed;
    enemy->ExplosionPrefab = prefabs.ExplosionPrefab;
    enemy->maxHealth = kind.maxHealth;
    enemy->BulletPrefab = prefabs.BulletPrefab;
    enemy->BulletOffset = kind.BulletOffset;
    enemy->fireDelay = kind.fireDelay;
    enemy->startFireDelay = kind.startFireDelay;
  };
}

}  // namespace sv::templates
