/*
 * Drives single enemies through the real game scene, frame by frame, and checks their health,
 * hits, deaths, drops, fire and flight. Tests change the content through the callback of
 * `EnemyScene`, which runs before the scene is built, so every template spawned later carries the
 * edited numbers. A spawn normally includes one frame in which the enemy starts; tests that need
 * two objects to start together pass false and step themselves. Results are read from the scene:
 * counts by tag, explosion objects, recorded vibrations and the kills in `RunStats`. Objects that
 * may die are held by `Ref`, which can still be asked whether they live.
 */
#include "game/run/enemy_control.h"

#include <gtest/gtest.h>

#include <cmath>

#include "enemy_fixture.h"
#include "engine/physics/rigidbody.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/prefs.h"
#include "game/names/profile_keys.h"
#include "game/run/bullet_move.h"
#include "game/run/run_stats.h"
#include "game/scenes/templates/nuke_blast.h"
#include "game/services/reduced_flashing.h"

namespace sv::testing {
namespace {

// Length of one driver frame. Movement is checked against this, while spin is checked against the
// 0.02 s fixed step.
constexpr float kFrame = FixedStepDriver::kFrameTime;
// Far from the ship (which starts at the left) and inside the screen.
constexpr Vec2 kMid{2, 0};

// Every enemy kind of the data, spawned at `kMid` with `base` health and the drops given.
void SetAll(GameContent& c, float base, int coins, int exp) {
  for (EnemyKind& e : c.enemies.enemies) {
    e.maxHealth = base;
    e.coinsNum = coins;
    e.expNum = exp;
  }
}

// With a base of 10 the extra health here is a rate times the whole distance, not just the part
// past a threshold: nothing at 25 km, 0.25 per km at 26 to 150 (26 gives 6.5), 0.75 at 200 and 400
// (200 gives 150) and 1.95 at 500 (975). The pairs 25 and 26, 150 and 200, 400 and 500 lie on both
// sides of a change of rate.
TEST(EnemyHealth, RisesWithTheDistanceFlownWhenTheEnemyStarts) {
  struct Case {
    float km;
    float health;  // for a base of 10
  };
  EnemyScene s([](GameContent& c) { SetAll(c, 10, 0, 0); });
  for (Case c : {Case{0, 10}, Case{25, 10}, Case{26, 16.5f}, Case{100, 35}, Case{150, 47.5f},
                 Case{200, 160}, Case{400, 310}, Case{500, 985}}) {
    // The distance has to be set before the spawn, because `Spawn` runs the frame in which the
    // enemy starts and takes its health.
    s.Score().Score = c.km;
    EnemyControl* enemy = s.Spawn("AsteroidSmall", kMid);
    EXPECT_FLOAT_EQ(enemy->GetHealth(), c.health) << c.km << " km";
    s.scene().Destroy(&enemy->gameObject());
    s.f.driver.Step();  // gone before the next one comes
  }
}

// The product of all three factors is rounded once, at the end: 3 x 2 x 1.25 = 7.5 gives 8 coins,
// and 5 x 1.1 x 1.1 = 6.05 gives 7 EXP. A whole product such as 2 x 1.5 x 1 = 3 stays as it is,
// and a base of 0 drops nothing whatever the multipliers are.
TEST(EnemyDrops, CountIsTheMultipliedNumberRoundedUp) {
  struct Case {
    int coinsNum;
    float coinMultiplier, bonusCoin;
    int expNum;
    float expMultiplier, bonusExp;
    size_t coins, exp;
  };
  for (Case c : {Case{3, 2, 1.25f, 2, 1, 1, 8, 2}, Case{0, 2, 1.5f, 0, 3, 1, 0, 0},
                 Case{1, 1, 1, 5, 1.1f, 1.1f, 1, 7}, Case{2, 1.5f, 1, 1, 2, 1.25f, 3, 3}}) {
    // A new scene for each case keeps the drops of one case out of the next one's count.
    EnemyScene s([&](GameContent& content) { SetAll(content, 10, c.coinsNum, c.expNum); });
    PlayerController& pc = s.f.Controller();
    pc.coinMultiplier = c.coinMultiplier;
    pc.bonusMultiplier_coin = c.bonusCoin;
    pc.expMultiplier = c.expMultiplier;
    pc.bonusMultiplier_exp = c.bonusExp;
    EnemyControl* enemy = s.Spawn("AsteroidSmall", kMid);
    // Damage equal to the remaining health is enough to kill. No step follows, so the drops must
    // already exist when `TakeDamage` returns.
    enemy->TakeDamage(enemy->GetHealth());
    EXPECT_EQ(s.Count(tags::kCoin), c.coins)
        << c.coinsNum << " x " << c.coinMultiplier << " x " << c.bonusCoin;
    EXPECT_EQ(s.Count(tags::kEXP), c.exp)
        << c.expNum << " x " << c.expMultiplier << " x " << c.bonusExp;
  }
}

// Each bullet alone carries five times the base health. Both are used up in the same step, yet
// drops, explosion, vibration and kill must come once: 2 coins and 3 EXP, not 4 and 6.
TEST(EnemyDeath, TwoKillingBulletsInOneStepGiveOneDeath) {
  EnemyScene s([](GameContent& c) { SetAll(c, 10, 2, 3); });
  // The enemy has had its starting frame before the bullets appear, so the next step is the first
  // in which they can meet.
  Ref<EnemyControl> enemy = s.Spawn("AsteroidMedium", kMid);
  Ref<GameObject> a = s.SpawnPlayerBullet(kMid, 50);
  Ref<GameObject> b = s.SpawnPlayerBullet(kMid + Vec2{0, 0.1f}, 50);
  s.f.driver.Step();
  EXPECT_FALSE(enemy.Alive());
  EXPECT_FALSE(a.Alive());
  EXPECT_FALSE(b.Alive());
  EXPECT_EQ(s.Count(tags::kEnemy), 0u);
  EXPECT_EQ(s.Count(tags::kCoin), 2u);
  EXPECT_EQ(s.Count(tags::kEXP), 3u);
  EXPECT_EQ(s.Explosions(), 1u);
  EXPECT_EQ(s.vibrator.vibrations, std::vector<long long>{10});
  EXPECT_EQ(s.f.Scripts().GetComponent<RunStats>()->kills, 1);
}

TEST(EnemyDeath, AHitThatLeavesHealthFlashesWhiteForAMoment) {
  EnemyScene s([](GameContent& c) { SetAll(c, 100, 1, 1); });
  EnemyControl* enemy = s.Spawn("AsteroidLarge", kMid);
  // Held as a plain pointer because the enemy survives this test: 100 health less 30 leaves 70.
  SpriteRenderer* sprite = enemy->sprite.Get();
  ASSERT_NE(sprite, nullptr);
  Ref<GameObject> bullet = s.SpawnPlayerBullet(kMid, 30);
  s.f.driver.Step();
  EXPECT_FALSE(bullet.Alive()) << "the enemy takes the bullet";
  EXPECT_FLOAT_EQ(enemy->GetHealth(), 70);
  EXPECT_EQ(sprite->material, Material::WhiteFlash);
  s.f.driver.Run(2);  // 0.02 s of game time
  EXPECT_EQ(sprite->material, Material::Default);
  EXPECT_FALSE(enemy->IsDead());
  EXPECT_EQ(s.Count(tags::kCoin), 0u);
  // The vibration belongs to the death, not to the hit.
  EXPECT_TRUE(s.vibrator.vibrations.empty());
}

// A hit while the flash shows holds it for the full time from the later hit.
TEST(EnemyDeath, ASecondHitHoldsTheFlashFromItsOwnMoment) {
  EnemyScene s([](GameContent& c) { SetAll(c, 100, 1, 1); });
  EnemyControl* enemy = s.Spawn("AsteroidLarge", kMid);
  SpriteRenderer* sprite = enemy->sprite.Get();
  ASSERT_NE(sprite, nullptr);
  s.f.driver.Step();
  // Calling `TakeDamage` directly, between steps, puts the start of each flash at a known frame,
  // with no bullet contact to wait for.
  enemy->TakeDamage(10);
  s.f.driver.Step();  // 0.017 s after the first hit
  enemy->TakeDamage(10);
  s.f.driver.Step();  // 0.033 s after the first, 0.017 s after the second
  // This is the check that matters: two frames after the first hit a single flash is already over,
  // as the test above shows, so white here means that the second hit restarted the time.
  EXPECT_EQ(sprite->material, Material::WhiteFlash);
  s.f.driver.Step();  // 0.033 s after the second
  EXPECT_EQ(sprite->material, Material::Default);
  EXPECT_FLOAT_EQ(enemy->GetHealth(), 80);
}

// With flashing reduced a hit tints the enemy's own colours for the same moment instead of
// drawing it white; either way it looks as before once the flash is over.
TEST(EnemyDeath, ReducedFlashingSoftensTheHitFlash) {
  for (const bool reduced : {false, true}) {
    SCOPED_TRACE(reduced ? "reduced" : "full");
    EnemyScene s([](GameContent& c) { SetAll(c, 100, 1, 1); });
    // Written after the scene is built, because the fixture brings its own fresh profile, and
    // before the hit, which is when the setting has to count.
    Prefs::SetInt(profile_keys::kReducedFlashing, reduced ? 1 : 0);
    EnemyControl* enemy = s.Spawn("AsteroidLarge", kMid);
    SpriteRenderer* sprite = enemy->sprite.Get();
    ASSERT_NE(sprite, nullptr);
    const Color before = sprite->color;
    enemy->TakeDamage(10);
    // No frame passes between the hit and these checks, so the new look must be set inside
    // `TakeDamage`. The soft version keeps red, scales green by the tint and lowers blue, and
    // leaves the material alone.
    if (reduced) {
      EXPECT_EQ(sprite->material, Material::Default);
      EXPECT_FLOAT_EQ(sprite->color.r, before.r);
      EXPECT_FLOAT_EQ(sprite->color.g, before.g * EnemyControl::kSoftHitTint.g);
      EXPECT_LT(sprite->color.b, before.b);
    } else {
      EXPECT_EQ(sprite->material, Material::WhiteFlash);
      EXPECT_EQ(sprite->color, before);
    }
    s.f.driver.Run(2);
    EXPECT_EQ(sprite->material, Material::Default);
    EXPECT_EQ(sprite->color, before);
  }
}

// The nuke's flash and shock ring are drawn at a share of their brightness, and the flash
// smaller, when flashing is reduced; the killing ring is the same.
TEST(ReducedFlashing, DimsTheNukeFlashAndItsShockRing) {
  // What is compared between the two blasts, copied as plain numbers because each scene is gone
  // once `look` returns.
  struct Look {
    float flashAlpha, flashSize, ringAlpha, killingSpeed;
  };
  auto look = [](bool reduced) {
    EnemyScene s;
    Prefs::SetInt(profile_keys::kReducedFlashing, reduced ? 1 : 0);
    GameObject* blast = s.scene().Spawn(templates::NukeBlast(*s.f.Content().sprites), kMid);
    // Finds the particle system of a named child, or of the blast object itself when given null;
    // the latter is the killing ring.
    auto system = [&](const char* child) {
      GameObject* o = child ? blast->FindChild(child) : blast;
      return o ? o->GetComponent<ParticleSystem>() : nullptr;
    };
    EXPECT_TRUE(system("Flash") && system("ShockRing") && system(nullptr));
    return Look{
        system("Flash")->colorOverLifetime.keys.at(0).color.a, system("Flash")->startSize.max,
        system("ShockRing")->colorOverLifetime.keys.at(0).color.a, system(nullptr)->startSpeed.max};
  };
  const Look full = look(false), soft = look(true);
  EXPECT_FLOAT_EQ(soft.flashAlpha, full.flashAlpha * ReducedFlashing::kSoftStrength);
  // Both alphas are scaled by the same strength, but the flash size only has to shrink. The ring's
  // start speed must match, so that the setting never changes what the nuke can reach.
  EXPECT_FLOAT_EQ(soft.ringAlpha, full.ringAlpha * ReducedFlashing::kSoftStrength);
  EXPECT_LT(soft.flashSize, full.flashSize);
  EXPECT_FLOAT_EQ(soft.killingSpeed, full.killingSpeed);
}

TEST(EnemyDeath, EnemiesThatTouchBothDieWithFullDrops) {
  EnemyScene s([](GameContent& c) { SetAll(c, 10, 2, 1); });
  // Spawned without their own frames, so both enemies start in the same step, 0.3 apart and
  // touching. Each then pays its own drops: 2 + 2 coins and 1 + 1 EXP.
  Ref<EnemyControl> a = s.Spawn("AsteroidMedium", kMid, false);
  Ref<EnemyControl> b = s.Spawn("AsteroidSmall", kMid + Vec2{0.3f, 0}, false);
  s.f.driver.Run(2);
  EXPECT_FALSE(a.Alive());
  EXPECT_FALSE(b.Alive());
  EXPECT_EQ(s.Count(tags::kEnemy), 0u);
  EXPECT_EQ(s.Count(tags::kCoin), 4u);
  EXPECT_EQ(s.Count(tags::kEXP), 2u);
  EXPECT_EQ(s.Explosions(), 2u);
  EXPECT_EQ(s.f.Scripts().GetComponent<RunStats>()->kills, 0) << "no player weapon involved";
}

TEST(EnemyFire, AShipFiresItsFanWithoutHittingItself) {
  EnemyScene s([](GameContent& c) {
    // With no delay the first shot comes in the frame after the spawn frame, which lets the test
    // look at the bullets before they move.
    for (EnemyKind& e : c.enemies.enemies) e.startFireDelay = 0;
  });
  EnemyControl* ship = s.Spawn("EnemyShip", kMid);
  s.f.driver.Step();  // a wait of 0 s still waits for the next frame
  std::vector<GameObject*> bullets = s.scene().FindGameObjectsWithTag(tags::kEnemyBullets);
  ASSERT_EQ(bullets.size(), 4u);
  // Fired after this frame's move, by bullets that have not moved yet.
  Vec2 muzzle = ship->transform().Position();
  const EnemyKind* kind = s.f.Content().enemies.FindEnemy("EnemyShip");
  // The offset's x and y are swapped: half a unit ahead of a ship flying toward -x.
  Vec2 expected = muzzle + Vec2{kind->BulletOffset.y, kind->BulletOffset.x};
  // The fan is centred on 180 degrees, toward -x, with bullets 15 and 30 degrees to each side. The
  // list is in the order in which the search returns the bullets, so a change in firing order
  // fails here too.
  const float angles[] = {210, 195, 150, 165};
  for (size_t i = 0; i < 4; ++i) {
    EXPECT_NEAR(bullets[i]->transform.Rotation(), angles[i], 1e-3);
    EXPECT_NEAR(Vec2::Distance(bullets[i]->transform.Position(), expected), 0, 1e-4);
  }
  // Long enough for the bullets to move on from the ship they started in.
  s.f.driver.Run(20);
  EXPECT_FALSE(ship->IsDead()) << "its own bullets start inside it";
  for (GameObject* b : s.scene().FindGameObjectsWithTag(tags::kEnemyBullets))
    EXPECT_LT(b->transform.Position().x, ship->transform().Position().x) << "they fly toward -x";
}

TEST(EnemyFire, AnEnemyBulletKillsAnotherEnemyItMeets) {
  EnemyScene s([](GameContent& c) {
    SetAll(c, 10, 1, 1);
    for (EnemyKind& e : c.enemies.enemies) e.startFireDelay = 0;
  });
  // An asteroid just ahead of the ship's muzzle: the fan goes through it.
  Ref<EnemyControl> rock = s.Spawn("AsteroidSmall", kMid + Vec2{-1.6f, 0}, false);
  // Set before the rock's first frame, since it was spawned without one. Nearly at rest, it stays
  // in the path of the fan.
  rock->minSpeed = rock->maxSpeed = 0.01f;
  EnemyControl* ship = s.Spawn("EnemyShip", kMid);
  s.f.driver.Run(30);
  EXPECT_FALSE(rock.Alive());
  // A dead `Ref` alone could also mean that the rock left the screen. Either an explosion or a
  // coin proves a death; both are accepted because explosion effects remove themselves after some
  // frames.
  EXPECT_GT(s.Explosions() + s.Count(tags::kCoin), 0u) << "it died, not just left";
  EXPECT_FALSE(ship->IsDead());
}

TEST(EnemyFire, AnOrbAimsAtTheShipOnlyWhileTheShipIsAheadOfIt) {
  EnemyScene s([](GameContent& c) {
    for (EnemyKind& e : c.enemies.enemies) e.startFireDelay = 0;
  });
  Vec2 ship = s.f.ShipPosition();
  // Ahead of the ship and above it, so the aim points down and to the left: for an offset of (6,
  // 3) the angle is atan2(-3, -6), about -153 degrees.
  Vec2 orbAt = ship + Vec2{6, 3};
  EnemyControl* orb = s.Spawn("Orb", orbAt);
  s.f.driver.Step();
  std::vector<GameObject*> bullets = s.scene().FindGameObjectsWithTag(tags::kEnemyBullets);
  ASSERT_EQ(bullets.size(), 1u);
  Vec2 d = ship - orb->transform().Position();
  // The angles are compared as they are, without wrapping, so the bullet's rotation must be in the
  // -180 to 180 range of `atan2`. The half degree allows for small movement around the shot.
  EXPECT_NEAR(bullets[0]->transform.Rotation(), std::atan2(d.y, d.x) * kRadToDeg, 0.5f);
  // The first orb and its bullet must be gone, or they would spoil the count of zero below.
  s.scene().Destroy(&orb->gameObject());
  s.scene().Destroy(bullets[0]);
  s.f.driver.Step();

  // An orb the ship has passed stays silent.
  s.Spawn("Orb", ship + Vec2{-1.5f, 3});
  // With a delay of 0 an orb that could aim would have fired by now, so a few frames of silence
  // are enough.
  s.f.driver.Run(5);
  EXPECT_EQ(s.Count(tags::kEnemyBullets), 0u);
}

TEST(EnemyFlight, MovesLeftSpinsAndLeavesPastTheLeftEdgeWithoutDrops) {
  EnemyScene s([](GameContent& c) { SetAll(c, 10, 3, 3); });
  EnemyControl* rock = s.Spawn("AsteroidSmall", kMid);
  // The spin check below means something only for a kind that turns.
  ASSERT_TRUE(s.f.Content().enemies.FindEnemy("AsteroidSmall")->Spinable);
  Vec2 before = rock->transform().Position();
  float turn = rock->transform().Rotation();
  s.f.driver.Step();
  EXPECT_NEAR(before.x - rock->transform().Position().x, rock->MoveSpeed() * kFrame, 1e-4);
  EXPECT_FLOAT_EQ(rock->transform().Position().y, before.y);
  // The turn per frame follows the fixed step, not the frame time.
  EXPECT_NEAR(rock->transform().Rotation() - turn, rock->RotSpeed() * 0.02f, 1e-3);

  // Taken while the rock is alive; `rock` itself must not be used once it has left the screen.
  Ref<GameObject> object = &rock->gameObject();
  float half = rock->sprite->Size().x / 2;
  float edge = s.f.engine.camera.HalfExtents().x;
  // Puts the centre 0.1 short of one whole sprite width past the left edge. One step is to leave
  // it inside that limit, and ten more carry it over.
  rock->transform().SetPosition({-edge - 2 * half + 0.1f, 0});
  s.f.driver.Step();
  EXPECT_TRUE(object.Alive()) << "still within a sprite width of the edge";
  s.f.driver.Run(10);
  EXPECT_FALSE(object.Alive());
  // Leaving is not a death: the 3 coins and 3 EXP set above must not appear, nor an explosion.
  EXPECT_EQ(s.Count(tags::kCoin), 0u);
  EXPECT_EQ(s.Explosions(), 0u);
}

TEST(ExplosionLogic, RemovesItsEffectAfterItsCountdownInFrames) {
  EnemyScene s;
  GameObject* effect = s.scene().Create("Effect");
  // The countdown is in frames: with 10 the effect is still there after ten steps and goes on the
  // eleventh.
  effect->AddComponent<ExplosionLogic>()->CountdownTimer = 10;
  Ref<GameObject> ref = effect;
  s.f.driver.Run(10);
  EXPECT_TRUE(ref.Alive());
  s.f.driver.Step();
  EXPECT_FALSE(ref.Alive()) << "the default of 10 lives 11 frames";
}

}  // namespace
}  // namespace sv::testing
