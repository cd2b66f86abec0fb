#include "game/powerups/enemy_bullets_kill_enemies.h"

#include <cmath>

#include "engine/frame/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/names/tags.h"
#include "game/run/bullet_move.h"
#include "game/services/audio_manager.h"

namespace sv {

void EnemyBulletsKillEnemies::Begin() {
  secondsLeft_ = duration;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX("Powerup_BulletsTurned");
  TurnEveryEnemyBullet();
}

void EnemyBulletsKillEnemies::Update() {
  if (!IsRunning()) return;
  // Bullets fired since the last frame turn too; at time scale 0 the time left stands.
  TurnEveryEnemyBullet();
  secondsLeft_ -= engine().time.deltaTime;
  if (secondsLeft_ < 0) secondsLeft_ = 0;
}

void EnemyBulletsKillEnemies::TurnEveryEnemyBullet() {
  // A copy of the list: turning a bullet takes it off the enemy bullets' tag.
  for (GameObject* bullet : scene().FindGameObjectsWithTag(tags::kEnemyBullets)) {
    if (!bullet->IsDestroyed()) TurnBullet(*bullet);
  }
}

void EnemyBulletsKillEnemies::TurnBullet(GameObject& bullet) const {
  // Its flight toward -x is mirrored to +x; it keeps climbing or falling as it was.
  Transform& t = bullet.transform;
  Vec2 heading = t.Right();
  t.SetRotation(std::atan2(heading.y, std::fabs(heading.x)) * kRadToDeg);
  // The enemies take player bullets by trigger contact; the player ship ignores them.
  bullet.SetTag(tags::kPlayerBullets);
  if (auto* collider = bullet.GetComponent<Collider>()) collider->isTrigger = true;
  if (auto* move = bullet.GetComponent<BulletMove>()) move->SetBaseDamage(damage);
  if (auto* renderer = bullet.GetComponent<SpriteRenderer>()) {
    if (turnedSprite) renderer->sprite = turnedSprite;
    renderer->color = tint;
  }
  // Its danger halo takes the friendly colour too, at the strength it was drawn with.
  for (GameObject* child : t.Children()) {
    if (auto* halo = child->GetComponent<SpriteRenderer>()) {
      halo->color = Color{tint.r, tint.g, tint.b, halo->color.a};
    }
  }
}

}  // namespace sv
