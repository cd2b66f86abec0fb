#include "game/run/bullet_move.h"

#include <string>

#include "engine/frame/engine.h"
#include "engine/render/sprite_renderer.h"
#include "game/names/tags.h"
#include "game/run/heading.h"
#include "game/run/homing_targets.h"
#include "game/run/player_controller.h"

namespace sv {

void BulletMove::Start() {
  if (GameObject* scripts = scene().FindWithTag(tags::kScripts)) {
    playerController = scripts->GetComponent<PlayerController>();
    homingTargets = scripts->GetComponent<HomingTargets>();
  }
  originalDamage = Damage;
  if (auto* renderer = GetComponent<SpriteRenderer>()) {
    Rect bounds = renderer->Bounds();
    spriteSize = {bounds.w, bounds.h};
  }
}

void BulletMove::Update() {
  if (isHoming) {
    HomeOnTarget();
  } else {
    FlyStraight();
  }
  Damage = originalDamage;
  if (PlayerController* controller = playerController.Get()) {
    Damage =
        originalDamage * controller->attackDamageMultiplier * controller->bonusMultiplier_damage;
  }
  // Read every frame: a resized window moves the edges bullets leave by.
  screenBounds = scene().Part<Camera>().TopRightWorldPoint();
  if (OutOfBounds()) scene().Destroy(&gameObject());
}

void BulletMove::FlyStraight() {
  Transform& t = transform();
  t.Translate(Rotate({maxSpeed * engine().time.deltaTime, 0}, t.Rotation()));
}

void BulletMove::HomeOnTarget() {
  Transform& t = transform();
  Vec2 here = t.Position();
  GameObject* nearest = nullptr;
  if (HomingTargets* targets = homingTargets.Get()) {
    nearest = targets->Nearest(here);
  } else {
    // Without the run's index (a bare scene): a look over every enemy.
    float best = 0;
    static const std::string kEnemyTag = tags::kEnemy;
    scene().ForEachWithTag(kEnemyTag, [&](GameObject& enemy) {
      float d = (enemy.transform.Position() - here).SqrLength();
      if (!nearest || d < best) {
        nearest = &enemy;
        best = d;
      }
    });
  }
  if (!nearest) {
    // Nothing left to chase: straight on, facing +x from the next frame.
    FlyStraight();
    t.SetRotation(0);
    return;
  }
  // One step toward the enemy, never past it, facing what is left of the way: the way's own
  // direction, or +x once the bullet is on top of the enemy.
  Vec2 target = nearest->transform.Position();
  Vec2 way = target - here;
  float left = way.Length();
  float step = maxSpeed * engine().time.deltaTime;
  if (left <= step || left < 1e-9f) {
    t.SetPosition(target);
    t.SetRotation(0);
    return;
  }
  t.SetPosition(here + way / left * step);
  t.SetRotation(left - step > 1e-6f ? HeadingDegrees(way) : 0);
}

bool BulletMove::OutOfBounds() const {
  Vec2 p = transform().Position();
  Vec2 limit = screenBounds + spriteSize;
  return p.x < -limit.x || p.x > limit.x || p.y > limit.y || p.y < -limit.y;
}

}  // namespace sv
