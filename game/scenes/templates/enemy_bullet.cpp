#include "game/scenes/templates/enemy_bullet.h"

#include "engine/physics/circle_collider.h"
#include "engine/render/animator.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "game/names/tags.h"
#include "game/run/bullet_move.h"
#include "game/scenes/templates/enemy_layers.h"

namespace sv::templates {
namespace {

constexpr const char* kGlowName = "Glow";

// The halo breathes a little, so that a bullet catches the eye even where the backdrop is busy;
// only its size moves, never its brightness.
AnimationClip GlowBreath() {
  AnimationClip clip("Breathe", 0.6f);
  clip.loop = true;
  clip.Track(kGlowName, AnimProperty::Scale)
      .Key(0, {1.0f, 1.0f})
      .Key(0.3f, {1.14f, 1.14f}, Ease::InOutQuad)
      .Key(0.6f, {1.0f, 1.0f}, Ease::InOutQuad);
  return clip;
}

}  // namespace

Template EnemyBullet(const EnemyBulletKind& kind, const SpriteCatalogue& sprites) {
  const Sprite* picture = sprites.Find(kind.sprite, "enemy bullet " + kind.name);
  const Sprite* glow =
      kind.glowSprite.empty() ? nullptr : sprites.Find(kind.glowSprite, "enemy bullet glow");
  return [kind, picture, glow](GameObject& root) {
    root.name = kind.name;
    root.SetTag(tags::kEnemyBullets);
    root.layer = kEnemyBulletLayer;
    root.AddComponent<SpriteRenderer>(picture)->sortingOrder = kind.sortingOrder;
    // The collider keeps the data's radius however large the bullet is drawn.
    root.AddComponent<CircleCollider>()->radius = kind.radius;
    root.AddComponent<BulletMove>()->maxSpeed = kind.maxSpeed;
    if (!glow || kind.glowStrength <= 0) return;
    GameObject* halo = root.scene().Create(kGlowName, &root);
    auto* light = halo->AddComponent<SpriteRenderer>(glow);
    light->material = Material::Additive;
    light->color = Color{1, 1, 1, kind.glowStrength};
    light->sortingOrder = kind.sortingOrder - 1;  // under the bullet's hot core
    auto* breath = root.AddComponent<Animator>();
    breath->AddClip(GlowBreath());
    breath->defaultClip = "Breathe";
  };
}

}  // namespace sv::templates
