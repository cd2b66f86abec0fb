/*
 * Runs one enemy from spawn to death. Start draws its speeds, scales its health by the score and
 * starts the firing routine, while Update moves it and removes it past the left edge. Bullet hits
 * lower the health through TakeDamage, and a hit that leaves some starts or extends the flash. A
 * fatal hit and a ramming collision both end in Die, which isDead lets through once. Fire keeps
 * references to the bullets it spawns so that OnCollisionEnter can tell them from others.
 */
#include "game/run/enemy_control.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/engine.h"
#include "engine/physics/collider.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/material.h"
#include "engine/render/sprite_renderer.h"
#include "game/names/tags.h"
#include "game/run/bullet_move.h"
#include "game/run/drops_logic.h"
#include "game/run/homing_targets.h"
#include "game/run/player_controller.h"
#include "game/run/run_stats.h"
#include "game/run/score_system.h"
#include "game/services/audio_manager.h"
#include "game/services/haptic_feedback.h"
#include "game/services/reduced_flashing.h"

namespace sv {
namespace {
// The fan of an enemy ship, in spawn order: 180 +- 30 and 180 +- 15 degrees, toward -x.
constexpr float kFanAngles[] = {210, 195, 150, 165};
}  // namespace

// The step above 400 km adds to the one above 150 km. A base of 100 becomes 125 at 100 km, 250 at
// 200 km and 1075 at 500 km (600 and 375 on top). At 25 km or less it is unchanged.
float EnemyControl::ScaledHealth(float baseHealth, float km) {
  float health = baseHealth;
  if (km > 400) health += 1.2f * km;
  if (km > 150) {
    health += 0.75f * km;
  } else if (km > 25) {
    health += 0.25f * km;
  }
  return health;
}

void EnemyControl::Awake() {
  HomingTargets::NoteEnemyMoved();  // a newcomer among the homing bullets' targets
}

void EnemyControl::Start() {
  Player = scene().FindWithTag(tags::kPlayer);
  GameObject* scripts = scene().FindWithTag(tags::kScripts);
  if (scripts) playerController = scripts->GetComponent<PlayerController>();

  if (SpriteRenderer* s = sprite.Get()) {
    Vec2 scale = s->transform().LossyScale();
    Vec2 size = s->Size();
    // Half the drawn size, made positive because a mirrored sprite has a negative scale.
    spriteSize = {std::abs(size.x * scale.x) / 2, std::abs(size.y * scale.y) / 2};
  }

  Random& random = engine().random;
  speed = random.Range(minSpeed, maxSpeed);
  rotSpeed = random.Range(minRotSpeed, maxRotSpeed);
  body = GetComponent<Rigidbody>();

  float km = 0;
  if (scripts) {
    if (auto* score = scripts->GetComponent<ScoreSystem>()) km = score->Score;
  }
  // Overwrites the base health, so this must run only once per enemy; without a ScoreSystem the
  // distance is 0 and the base stays.
  maxHealth = ScaledHealth(maxHealth, km);
  currHealth = maxHealth;

  StartRoutine(FireRoutine());

  std::optional<Material> white = LoadMaterial("WhiteFlash");
  hasWhite = white.has_value();
  if (white) matWhite = *white;
  if (SpriteRenderer* s = sprite.Get()) matDefault = s->material;
}

void EnemyControl::Update() {
  if (Spinable) {
    // A turn per frame that does not follow the frame time.
    float angle = transform().Rotation() + rotSpeed * engine().time.fixedDeltaTime;
    // With a rigidbody the turn goes through the body instead of the transform.
    if (Rigidbody* b = body.Get()) {
      b->SetRotation(angle);
    } else {
      transform().SetRotation(angle);
    }
  }
  Vec2 p = transform().Position();
  float step = speed * engine().time.deltaTime;
  // A standing enemy skips both the write and the notice to the homing index. A negative speed
  // moves it to the right.
  if (step != 0) {
    p.x -= step;
    transform().SetPosition(p);
    HomingTargets::NoteEnemyMoved();
  }
  // One full sprite width beyond the left edge (of the window as it is now): gone, without
  // drops.
  screenBounds = scene().Part<Camera>().TopRightWorldPoint();
  // The half width is doubled back to a full one: with a half width of 0.5 and the edge at 9, the
  // enemy goes once x is below -10.
  if (p.x < -2 * spriteSize.x - screenBounds.x) scene().Destroy(&gameObject());
}

Routine EnemyControl::FireRoutine() {
  WaitSeconds first{startFireDelay};
  co_await first;
  while (true) {
    Fire();
    WaitSeconds next{fireDelay};
    co_await next;
  }
}

void EnemyControl::Fire() {
  offset = Rotate(BulletOffset, transform().Rotation());
  GameObject* player = Player.Get();
  if (!player || player->IsDestroyed()) return;
  if (!BulletPrefab) return;
  // Drops the bullets that are gone, so the list does not grow for as long as the enemy lives.
  std::erase_if(firedBullets, [](const Ref<GameObject>& b) { return !b.Alive(); });
  Vec2 here = transform().Position();
  switch (EnemyType) {
    case enEnemyType::Ship: {
      // The offset's x and y trade places here: unrotated, the default (0, -0.5) puts the muzzle
      // at (-0.5, 0), on the side the fan fires toward.
      Vec2 muzzle = here + Vec2{offset.y, offset.x};
      for (float angle : kFanAngles)
        firedBullets.push_back(scene().Spawn(BulletPrefab, muzzle, angle));
      break;
    }
    case enEnemyType::Orb: {
      Vec2 target = player->transform.Position();
      if (target.x < here.x) {
        Vec2 d = target - here;
        float angle = std::atan2(d.y, d.x) * kRadToDeg;
        firedBullets.push_back(scene().Spawn(BulletPrefab, here + offset, angle));
      }
      break;
    }
    case enEnemyType::Astroid:
      break;
  }
}

bool EnemyControl::FiredBy(const GameObject& bullet) const {
  return std::any_of(firedBullets.begin(), firedBullets.end(),
                     [&](const Ref<GameObject>& b) { return b.Get() == &bullet; });
}

void EnemyControl::OnTriggerEnter(Collider& other) {
  GameObject& hit = other.gameObject();
  if (!hit.CompareTag(tags::kPlayerBullets)) return;
  float damage = 0;
  // A player bullet without a BulletMove deals 0, yet still counts as a hit and is destroyed.
  if (auto* bullet = hit.GetComponent<BulletMove>()) damage = bullet->Damage;
  TakeDamage(damage);
  scene().Destroy(&hit);
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX("Enemy_Hit");
}

void EnemyControl::OnCollisionEnter(Collider& other) {
  GameObject& hit = other.gameObject();
  if (hit.CompareTag(tags::kEnemyBullets)) {
    // Bullets of other enemies do kill this one, whatever health it has left.
    if (FiredBy(hit)) return;
  } else if (!hit.CompareTag(tags::kEnemy)) {
    return;
  }
  scene().Destroy(&hit);
  Die(CoinSource::EnemyCollisions);
}

void EnemyControl::TakeDamage(float _damage) {
  currHealth -= _damage;
  if (currHealth > 0) {
    StartHitFlash();
    return;
  }
  // Tested before Die sets the flag, so a second fatal hit on the same enemy adds no kill.
  // Collisions go straight to Die and add none either.
  if (!isDead) {
    if (GameObject* scripts = scene().FindWithTag(tags::kScripts)) {
      if (auto* stats = scripts->GetComponent<RunStats>()) ++stats->kills;
    }
  }
  Die(CoinSource::PlayerKills);
}

void EnemyControl::StartHitFlash() {
  // A hit while the flash shows holds it on for the full time from this hit, rather than
  // letting an earlier hit's end switch it off early (and a hail of bullets costs one routine).
  flashUntil = engine().time.time + kFlashSeconds;
  // The running routine reads flashUntil again after each wait, so moving that time is enough to
  // extend it. A second routine would save the flash colour as the one to restore.
  if (scene().Part<Scheduler>().IsRunning(flash)) return;
  flash = StartRoutine(HitFlash());
}

Routine EnemyControl::HitFlash() {
  // Softened, the hit is a brief warm tint of the enemy's own colours instead of a white
  // silhouette.
  const bool soft = ReducedFlashing::IsOn();
  Color before = Color::White();
  if (SpriteRenderer* s = sprite.Get()) {
    before = s->color;
    if (soft) {
      s->color = Color{before.r * kSoftHitTint.r, before.g * kSoftHitTint.g,
                       before.b * kSoftHitTint.b, before.a};
    } else {
      // Without the white material the flash falls back to the default one.
      s->material = hasWhite ? matWhite : Material::Default;
    }
  }
  // Hits at 0 and 0.01 s move the end to 0.03 s: after the first wait of 0.02 s, about 0.01 s is
  // left and is waited too. The small threshold keeps a rounding remainder from costing another
  // wait.
  for (double left = kFlashSeconds; left > 1e-6; left = flashUntil - engine().time.time) {
    WaitSeconds wait{static_cast<float>(left)};
    co_await wait;
  }
  if (SpriteRenderer* s = sprite.Get()) {
    // Both are put back, so one ending serves the soft and the white flash.
    s->material = matDefault;
    s->color = before;
  }
}

std::vector<GameObject*> EnemyControl::SpawnCopies(const Template& prefab, float count, Vec2 at,
                                                   float rotation) {
  std::vector<GameObject*> copies;
  if (!prefab) return copies;
  // Rounded up: 7.5 coins drop 8.
  for (int i = 0; i < count; ++i) {
    if (GameObject* copy = scene().Spawn(prefab, at, rotation)) copies.push_back(copy);
  }
  return copies;
}

void EnemyControl::Die(CoinSource by) {
  if (isDead) return;
  // Set before anything is spawned, so a further fatal contact cannot drop the loot twice.
  isDead = true;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX("Enemy_Death");
  // The transform is still read below, which relies on the object outlasting this call.
  scene().Destroy(&gameObject());

  Vec2 at = transform().Position();
  float rotation = transform().Rotation();
  for (const Template& item : itemDrops) scene().Spawn(item, at, rotation);

  float coins = static_cast<float>(coinsNum);
  float exp = static_cast<float>(expNum);
  if (PlayerController* pc = playerController.Get()) {
    // The product may be fractional: 5 coins at multipliers 1.5 and 1 give 7.5, which SpawnCopies
    // turns into 8 orbs.
    coins = pc->coinMultiplier * coinsNum * pc->bonusMultiplier_coin;
    exp = pc->expMultiplier * expNum * pc->bonusMultiplier_exp;
  }
  long long orbs = 0;
  for (GameObject* orb : SpawnCopies(coinsPrefab, coins, at, rotation)) {
    if (auto* drop = orb->GetComponent<DropsLogic>()) {
      drop->source = by;
      ++orbs;
    }
  }
  // Only orbs that were really spawned and carry a DropsLogic are reported, not the computed
  // amount.
  CurrencyLedger::DropCoinOrbs(by, orbs);
  SpawnCopies(expPrefab, exp, at, rotation);

  Vec2 blast = at;
  // An orb enemy explodes where its first child is, which may be away from its own position.
  if (EnemyType == enEnemyType::Orb && !transform().Children().empty())
    blast = transform().Children().front()->transform.Position();
  if (ExplosionPrefab) scene().Spawn(ExplosionPrefab, blast, rotation);

  HapticFeedback::Vibrate(kDeathVibrationMs);
}

}  // namespace sv
