#include "game/powerups/shield.h"

#include <algorithm>
#include <cmath>

#include "engine/core/scene.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/names/tags.h"
#include "game/services/audio_manager.h"

namespace sv {

void Shield::Awake() {
  renderer_ = GetComponent<SpriteRenderer>();
  collider_ = GetComponent<CircleCollider>();
}

void Shield::Update() {
  if (GameObject* p = parent.Get()) transform().SetPosition(p->transform.Position());
}

void Shield::OnTriggerEnter(Collider& other) {
  if (lives <= 0) return;  // already broken: what comes next meets the ship
  GameObject& hit = other.gameObject();
  if (!hit.CompareTag(tags::kEnemyBullets) && !hit.CompareTag(tags::kEnemy)) return;
  // Switched off at once, so the ship inside never hears of it in this step or the next.
  for (Collider* c : hit.GetComponents<Collider>()) c->SetEnabled(false);
  scene().Destroy(&hit);
  if (AudioManager* audio = AudioManager::Instance())
    audio->PlaySFX(lives > 1 ? "Shield_Hit" : "Shield_Break");
  LoseLife();
}

void Shield::LoseLife() {
  --lives;
  if (lives <= 0) {
    if (CircleCollider* c = collider_.Get()) c->SetEnabled(false);
    scene().Destroy(&gameObject());
  }
  UpdateSprite();
}

void Shield::SetLives(int _lives) {
  lives = _lives;
  UpdateSprite();
}

void Shield::SetParent(GameObject& _parent) {
  parent = &_parent;
  transform().SetPosition(_parent.transform.Position());
  CircleCollider* bubble = collider_.Get();
  if (!bubble) return;
  float reach = 0;
  for (Collider* c : _parent.GetComponents<Collider>()) {
    if (c == bubble) continue;
    Aabb box = c->Bounds();
    Vec2 centre = (box.min + box.max) * 0.5f;
    Vec2 half = (box.max - box.min) * 0.5f;
    reach = std::max(reach, (centre - _parent.transform.Position()).Length() + half.Length());
  }
  if (reach <= 0) return;  // nothing to enclose: the template's own size
  // Snug around the ship it wraps, so a squad's bubbles stay apart; the picture follows the
  // outline, whose rim sits at 108/112 of the picture's half size.
  float radius = reach + kClearance;
  bubble->radius = radius;
  if (SpriteRenderer* r = renderer_.Get()) r->size = Vec2{radius, radius} * (2 * 112.0f / 108);
}

void Shield::UpdateSprite() {
  SpriteRenderer* r = renderer_.Get();
  if (!r) return;
  switch (lives) {
    case 1:
      r->sprite = shieldSprite_lives1;
      break;
    case 2:
      r->sprite = shieldSprite_lives2;
      break;
    case 3:
      r->sprite = shieldSprite_lives3;
      break;
    default:
      break;  // more than three: the template's own picture until it is down to three
  }
}

}  // namespace sv
