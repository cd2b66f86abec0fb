/*
 * Follows player bullets from firing to removal in a simulated run, advanced frame by frame.
 * OneBullet starts a run, fires a single shot and keeps references to it; the tests then step the
 * driver and compare the bullet's position, rotation and damage with what one frame should change.
 * They cover straight flight, contacts, damage multipliers and homing. Homing has to be chosen
 * before the shot, because a bullet keeps the mode it was fired with.
 */
#include "game/run/bullet_move.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/physics/box_collider.h"
#include "flight_fixture.h"

namespace sv::testing {
namespace {

// Speeds are in units per second, so speed times kFrame is the distance covered in one step.
constexpr float kFrame = FixedStepDriver::kFrameTime;

// A run at level 1 with one bullet fired and the finger lifted again.
class OneBullet {
 public:
  // Sets homing before the press so the bullet picks it up. The finger is lifted as soon as a
  // bullet exists, so that no stream of shots follows.
  explicit OneBullet(bool homing = false) {
    f.StartRun();
    f.Controller().isHoming = homing;
    f.Press(f.ShipPosition());
    f.driver.RunUntil([&] { return !f.Bullets().empty(); }, 10);
    f.Release(f.ShipPosition());
    f.driver.Step();
    bullet = f.Bullets().at(0);
    move = bullet->GetComponent<BulletMove>();
  }
  Vec2 At() const { return bullet->transform.Position(); }

  FlightFixture f;
  // A Ref can still be asked Alive() after the bullet has been destroyed.
  Ref<GameObject> bullet;
  Ref<BulletMove> move;
};

// The enemy gets a tag and a position but no collider, so a bullet can reach it without any
// contact being reported.
GameObject* AddEnemy(FlightFixture& f, Vec2 at) {
  GameObject* enemy = f.engine.scene().Create("Enemy");
  enemy->SetTag(tags::kEnemy);
  enemy->transform.SetPosition(at);
  return enemy;
}

TEST(BulletMove, FliesStraightAlongItsOwnXAndVanishesPastTheScreenEdge) {
  OneBullet b;
  ASSERT_EQ(b.f.Bullets().size(), 1u);
  Vec2 before = b.At();
  b.f.driver.Step();
  EXPECT_NEAR(b.At().x - before.x, b.move->maxSpeed * kFrame, 1e-5);
  EXPECT_NEAR(b.At().y, before.y, 1e-6);

  float edge = b.f.Controller().ScreenBounds().x;
  float speed = b.move->maxSpeed;
  float lastAliveX = b.At().x;
  while (b.f.driver.Frame() < 600) {
    b.f.driver.Step();
    if (!b.bullet.Alive()) break;
    lastAliveX = b.At().x;
  }
  // bullet_basic is 40 px wide: it goes once it is a whole bullet width past the edge.
  float limit = edge + 0.4f;
  EXPECT_FALSE(b.bullet.Alive());
  // The two checks bracket the limit: the last position seen lies within it, and one more step
  // would have crossed it.
  EXPECT_LE(lastAliveX, limit + 1e-5);
  EXPECT_GT(lastAliveX + speed * kFrame, limit);
}

// Counts the trigger contacts its object hears, by the other object's tag.
class ContactLog : public Component {
 public:
  void OnTriggerEnter(Collider& other) override { heard.push_back(other.gameObject().Tag()); }
  std::vector<std::string> heard;
};

TEST(BulletMove, PlayerBulletsPassEachOtherButEnemiesFeelThem) {
  FlightFixture f;
  f.StartRun();
  Vec2 at{2, 2};
  Template bullet = f.Gun().bullet1Prefab;
  GameObject* a = f.engine.scene().Spawn(bullet, at);
  // The bullets lie 0.05 apart and so overlap each other as well as the enemy. A log holding the
  // enemy tag alone proves they did not hear each other.
  GameObject* b = f.engine.scene().Spawn(bullet, at + Vec2{0.05f, 0});
  auto* logA = a->AddComponent<ContactLog>();
  auto* logB = b->AddComponent<ContactLog>();
  GameObject* enemy = f.engine.scene().Create("Enemy");
  enemy->SetTag(tags::kEnemy);
  enemy->transform.SetPosition(at);
  enemy->AddComponent<BoxCollider>()->size = {1, 1};
  f.driver.Step();
  EXPECT_EQ(logA->heard, std::vector<std::string>{tags::kEnemy});
  EXPECT_EQ(logB->heard, std::vector<std::string>{tags::kEnemy});
}

TEST(BulletMove, DamageFollowsTheDamageMultipliersWhileInFlight) {
  OneBullet b;
  float base = b.f.Content().weapons.bullets[0].Damage;
  EXPECT_FLOAT_EQ(b.move->OriginalDamage(), base);
  EXPECT_FLOAT_EQ(b.move->Damage, base);
  b.f.Controller().attackDamageMultiplier = 2;
  b.f.driver.Step();
  EXPECT_FLOAT_EQ(b.move->Damage, 2 * base);
  b.f.Controller().bonusMultiplier_damage = 1.5f;
  b.f.driver.Step();
  // 2 times 1.5 gives 3. Damage is worked out from the original value, not from the last result,
  // so taking the 2 away below leaves 1.5.
  EXPECT_FLOAT_EQ(b.move->Damage, 3 * base);
  b.f.Controller().attackDamageMultiplier = 1;
  b.f.driver.Step();
  EXPECT_FLOAT_EQ(b.move->Damage, 1.5f * base);
}

TEST(BulletMove, HomingBulletsSteerAtTheNearestEnemy) {
  OneBullet b(true);
  ASSERT_TRUE(b.move->isHoming);
  Vec2 from = b.At();
  // About 7.2 units away, against 3.6 for the other, which was added later; creation order must
  // not decide.
  AddEnemy(b.f, from + Vec2{6, 4});  // the farther one
  GameObject* near = AddEnemy(b.f, from + Vec2{2, -3});
  b.f.driver.Step();
  Vec2 to = near->transform.Position();
  Vec2 step = b.At() - from;
  EXPECT_NEAR(step.Length(), b.move->maxSpeed * kFrame, 1e-4);
  // The bullet faces the enemy from where it stands after the move, so the angle uses the new
  // position.
  Vec2 d = (to - b.At()).Normalized();
  EXPECT_NEAR(b.bullet->transform.Rotation(), std::atan2(d.y, d.x) * kRadToDeg, 1e-3);
  // A cross product of 0 means the step ran along the line to the enemy.
  EXPECT_NEAR(Vec2::Cross(step.Normalized(), (to - from).Normalized()), 0, 1e-4);

  // It reaches the enemy and stops there rather than passing it.
  b.f.driver.Run(30);
  EXPECT_NEAR(Vec2::Distance(b.At(), to), 0, 1e-4);
}

TEST(BulletMove, AHomingBulletWithNoEnemyLeftTurnsToFaceAheadAndFliesOff) {
  OneBullet b(true);
  GameObject* enemy = AddEnemy(b.f, b.At() + Vec2{1, 3});
  b.f.driver.Run(3);
  // The enemy sits at about 72 degrees, so the bullet is clearly turned before its target
  // disappears.
  ASSERT_GT(b.bullet->transform.Rotation(), 10.0f);
  b.f.engine.scene().Destroy(enemy);
  b.f.driver.Step();
  b.f.driver.Step();
  EXPECT_EQ(b.bullet->transform.Rotation(), 0);
  Vec2 before = b.At();
  b.f.driver.Step();
  EXPECT_NEAR(b.At().x - before.x, b.move->maxSpeed * kFrame, 1e-5);
  EXPECT_NEAR(b.At().y, before.y, 1e-6);
  b.f.driver.RunUntil([&] { return !b.bullet.Alive(); }, 600);
  EXPECT_FALSE(b.bullet.Alive());
}

TEST(BulletMove, BulletsFiredBeforeHomingStartsFlyStraightToTheEnd) {
  OneBullet b(false);
  b.f.Controller().isHoming = true;
  // Up and ahead, so any steering would show as a change in y.
  AddEnemy(b.f, b.At() + Vec2{3, 3});
  Vec2 before = b.At();
  b.f.driver.Run(5);
  EXPECT_NEAR(b.At().y, before.y, 1e-6);
  EXPECT_EQ(b.bullet->transform.Rotation(), 0);
}

}  // namespace
}  // namespace sv::testing
