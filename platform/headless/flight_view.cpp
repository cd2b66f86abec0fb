/*
 * Turns the running scene into a FlightView, a plain snapshot that can be planned on without
 * touching the game. ReadFlightView sets the ship and its limits, lets ReadGun fill in the gun,
 * then walks the scene tag by tag: enemies and their bullets become threats, some enemies also
 * targets, and pickups and orbs are listed apart. Velocities come from the object's own component
 * where it has one, else from a default. Advanced then moves a copy of the snapshot forward in
 * time.
 */
#include "platform/headless/flight_view.h"

#include <algorithm>
#include <string>

#include "engine/frame/engine.h"
#include "engine/physics/collider.h"
#include "game/names/tags.h"
#include "game/powerups/item_pickup.h"
#include "game/run/bullet_move.h"
#include "game/run/enemy_control.h"
#include "game/run/exp_logic.h"
#include "game/run/player_controller.h"
#include "game/run/shooting_logic.h"

namespace sv {
namespace {

// For what the run built without these parts (a bare object): the usual figures.
constexpr float kDefaultEnemySpeed = 3;
constexpr float kDefaultBulletSpeed = 6;
constexpr float kDefaultPickupSpeed = 5;
constexpr Vec2 kDefaultHalf{0.4f, 0.4f};
constexpr float kBehind = 2.5f;  // a mover this far behind the ship and not coming back is gone

const std::string kEnemyTag = tags::kEnemy;
const std::string kBulletTag = tags::kEnemyBullets;
const std::string kPickupTag = tags::kPickup;
const std::string kCoinTag = tags::kCoin;
const std::string kExpTag = tags::kEXP;
const std::string kPlayerBulletTag = tags::kPlayerBullets;

// The centre and half size of what can touch: the collider's box when there is one.
bool Outline(GameObject& object, Vec2& centre, Vec2& half) {
  if (auto* collider = object.GetComponent<Collider>()) {
    // A collider switched off can touch nothing, so the object is refused and centre and half are
    // left unset.
    if (!collider->IsActiveAndEnabled()) return false;
    Aabb box = collider->Bounds();
    centre = box.Center();
    half = box.Size() * 0.5f;
    return true;
  }
  centre = object.transform.Position();
  half = kDefaultHalf;
  return true;
}

// Drops what has passed the ship and what is 3 units or more outside the screen's x range. With
// the ship at x = -5, a mover at -7.6 going left is dropped, as -7.6 < -7.5, but one going right
// is kept.
bool Relevant(const Mover& m, Vec2 ship, Vec2 screen) {
  if (m.at.x < ship.x - kBehind && m.velocity.x <= 0) return false;
  return m.at.x < screen.x + 3 && m.at.x > -screen.x - 3;
}

void ReadGun(Engine& engine, FlightView& view) {
  GameObject* scripts = engine.scene().FindWithTag(tags::kScripts);
  auto* controller = scripts ? scripts->GetComponent<PlayerController>() : nullptr;
  ShootingLogic* gun = controller ? controller->playerShootingLogic.Get() : nullptr;
  auto* exp = scripts ? scripts->GetComponent<ExpLogic>() : nullptr;
  // Without a gun the view keeps the figures FlightView starts with.
  if (!gun) return;
  view.muzzle = gun->bulletOffset;
  if (const FirePattern* pattern = gun->PatternFor(exp ? exp->Level : 1)) {
    view.lanes.clear();
    for (float k : pattern->k) view.lanes.push_back(k * ShootingLogic::kSpacing.y);
  }
  // The bullets in flight say what the gun fires now, power-ups included.
  float damage = 10;
  // The first bullet with a BulletMove decides. With none in flight, damage stays 10 and the
  // view's bulletSpeed is left alone.
  bool seen = false;
  engine.scene().ForEachWithTag(kPlayerBulletTag, [&](GameObject& bullet) {
    if (seen) return;
    if (auto* move = bullet.GetComponent<BulletMove>()) {
      damage = move->Damage;
      view.bulletSpeed = move->maxSpeed;
      seen = true;
    }
  });
  // A computed delay of zero or less gives way to the fixed one, as it could not be divided by.
  // Damage 10 every 0.4 s makes 25 a second.
  float delay = gun->NewFireDelay() > 0 ? gun->NewFireDelay() : ShootingLogic::fireDelay;
  view.damagePerSecond = damage / delay;
}

}  // namespace

// Orbs have no velocity in the view, so they keep the places they were read at.
FlightView Advanced(const FlightView& view, float seconds) {
  FlightView later = view;
  later.threats.Advance(seconds);
  for (Target& t : later.targets) t.at += t.velocity * seconds;
  for (Mover& p : later.pickups) p.at += p.velocity * seconds;
  return later;
}

FlightView ReadFlightView(Engine& engine, Vec2 ship, Vec2 shipSpriteHalf, Vec2 screenBounds,
                          Vec2 shipHitHalf) {
  FlightView view;
  view.ship = ship;
  view.shipHalf = shipHitHalf;
  // A sprite larger than the screen gives a limit of 0, not a negative one that would turn the
  // range inside out.
  view.limit = {std::max(0.0f, screenBounds.x - shipSpriteHalf.x),
                std::max(0.0f, screenBounds.y - shipSpriteHalf.y)};
  view.speed = PlayerController::dragSpeed;
  ReadGun(engine, view);

  Scene& scene = engine.scene();
  scene.ForEachWithTag(kEnemyTag, [&](GameObject& enemy) {
    if (enemy.IsDestroyed()) return;
    Mover m;
    if (!Outline(enemy, m.at, m.half)) return;
    auto* control = enemy.GetComponent<EnemyControl>();
    if (control && control->IsDead()) return;
    m.velocity = {-(control ? control->MoveSpeed() : kDefaultEnemySpeed), 0};
    if (!Relevant(m, ship, screenBounds)) return;
    view.threats.Add(m);
    // Only what is on screen can be shot (bullets leave at its edge), and only an enemy with
    // health to lose.
    if (control && m.at.x < screenBounds.x && m.at.x > ship.x) {
      // The index is that of the mover added just above, so this must come after threats.Add.
      view.targets.push_back({static_cast<int>(view.threats.Movers().size()) - 1, m.at, m.velocity,
                              m.half, control->GetHealth()});
    }
  });
  scene.ForEachWithTag(kBulletTag, [&](GameObject& bullet) {
    if (bullet.IsDestroyed()) return;
    Mover m;
    if (!Outline(bullet, m.at, m.half)) return;
    auto* move = bullet.GetComponent<BulletMove>();
    m.velocity = bullet.transform.Right() * (move ? move->maxSpeed : kDefaultBulletSpeed);
    if (Relevant(m, ship, screenBounds)) view.threats.Add(m);
  });
  scene.ForEachWithTag(kPickupTag, [&](GameObject& pickup) {
    if (pickup.IsDestroyed()) return;
    // A collected pickup lives on, hidden and without its collider, while its effect runs.
    auto* collider = pickup.GetComponent<Collider>();
    if (!collider || !collider->IsActiveAndEnabled()) return;
    Mover m;
    Outline(pickup, m.at, m.half);
    auto* item = pickup.GetComponent<ItemPickup>();
    float speed = item ? item->maxSpeed : kDefaultPickupSpeed;
    // An unrotated pickup of speed 5 gets (-5, 0); its rotation turns that heading.
    m.velocity = -Rotate({speed, 0}, pickup.transform.Rotation());
    // Kept until its right edge falls behind the left edge of the ship's hit box: with the ship at
    // 0, a ship half of 0.3 and a pickup half of 0.4, that is down to about x = -0.7.
    if (m.at.x + m.half.x > ship.x - shipHitHalf.x) view.pickups.push_back(m);
  });
  for (const std::string* tag : {&kCoinTag, &kExpTag}) {
    scene.ForEachWithTag(*tag, [&](GameObject& orb) {
      if (!orb.IsDestroyed()) view.orbs.push_back(orb.transform.Position());
    });
  }
  return view;
}

}  // namespace sv
