/*
 * Tests the powerup that turns enemy bullets against the enemies, inside a real run of the game
 * scene. The fixture starts the run, finds the powerup and borrows the bullet template of a real
 * enemy ship, and the tests then place bullets by hand. The powerup is started either by clicking
 * the third quick slot or by calling Begin directly. After that the tests step the driver and look
 * at the bullets' tag, heading, look and damage, and at what they hit.
 */
#include "game/powerups/enemy_bullets_kill_enemies.h"

#include <gtest/gtest.h>

#include <cmath>

#include "engine/physics/collider.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/button.h"
#include "game/powerups/powerups_manager.h"
#include "game/run/collision_logic.h"
#include "game/run/enemy_fixture.h"
#include "game/run/player_controller.h"
#include "tests/support/recording_audio.h"

namespace sv::testing {
namespace {

// A run of the real "game" scene with the turning powerup of its third quick slot, and enemy
// bullets made from the real enemy ship's bullet.
class TurnedBullets : public ::testing::Test {
 protected:
  // The audio manager is created before the run starts, and the run must be going before the
  // powerup is looked up. The enemy ship is needed only for its bullet template and is destroyed
  // at once.
  TurnedBullets() {
    manager = audio.CreateManager(run.scene());
    run.f.StartRun();
    turning = run.scene().FindObjectOfType<EnemyBulletsKillEnemies>();
    shooter = run.Spawn("EnemyShip", {30, 4});  // far off screen: fires nothing that matters
    run.scene().Destroy(&shooter->gameObject());
    bulletPrefab = shooter->BulletPrefab;
  }
  GameObject* EnemyBullet(Vec2 at, float rotation) {
    return run.scene().Spawn(bulletPrefab, at, rotation);
  }
  // Takes the heading from the direction the object faces, as an angle between -180 and 180
  // degrees. A rotation of 330 therefore reads as -30, the form used in the table of cases.
  static float HeadingDegrees(GameObject& o) {
    Vec2 d = o.transform.Right();
    return std::atan2(d.y, d.x) * kRadToDeg;
  }

  test::TestAudio audio;  // before the scene: its channels go last
  EnemyScene run;
  AudioManager* manager = nullptr;
  EnemyBulletsKillEnemies* turning = nullptr;
  EnemyControl* shooter = nullptr;
  Template bulletPrefab;
};

TEST_F(TurnedBullets, ThirdSlotTurnsEveryEnemyBulletTowardTheRightWithItsTint) {
  ASSERT_NE(turning, nullptr);
  const EnemyBulletsKillEnemiesTuning& tuning = run.f.Content().tuning.enemyBulletsKillEnemies;
  EXPECT_FLOAT_EQ(turning->duration, tuning.duration);
  struct Case {
    float rotation, heading;  // degrees: as fired, and after turning
  };
  // Turning mirrors the flight left to right and keeps its vertical part, so the new heading is
  // 180 minus the old: 210 becomes -30 and 95 becomes 85. Simply reversing the bullet would send
  // 210 to 30, which these cases would catch.
  const Case cases[] = {{180, 0}, {210, -30}, {150, 30}, {195, -15}, {95, 85}};
  std::vector<Ref<GameObject>> bullets;
  // The bullets sit 1.5 units apart in height, from -3.5 to 2.5.
  for (size_t i = 0; i < std::size(cases); ++i)
    bullets.push_back(EnemyBullet({3, -3.5f + 1.5f * static_cast<float>(i)}, cases[i].rotation));
  run.f.driver.Step();

  auto* slots = run.scene().FindObjectOfType<PowerupsManager>();
  int charges = slots->powerup3Amount;
  ASSERT_GT(charges, 0);
  // No frame is stepped between this click and the checks on the bullets, so the turning has to
  // happen within the click itself.
  slots->buttonPowerup3->Click();
  EXPECT_EQ(slots->powerup3Amount, charges - 1);
  EXPECT_TRUE(turning->IsRunning());
  EXPECT_EQ(audio.OneShots("Powerup_BulletsTurned"), 1);
  EXPECT_EQ(run.Count(tags::kEnemyBullets), 0u);
  for (size_t i = 0; i < bullets.size(); ++i) {
    SCOPED_TRACE(cases[i].rotation);
    GameObject& b = *bullets[i];
    EXPECT_NEAR(HeadingDegrees(b), cases[i].heading, 1e-3f);
    EXPECT_EQ(b.GetComponent<SpriteRenderer>()->color, tuning.tint);
    EXPECT_EQ(b.GetComponent<SpriteRenderer>()->sprite->name, tuning.sprite);
    GameObject* glow = b.FindChild("Glow");  // the danger halo turns friendly too
    ASSERT_NE(glow, nullptr);
    Color halo = glow->GetComponent<SpriteRenderer>()->color;
    // Only red, green and blue are compared. The halo's own alpha is swapped for the tint's, so it
    // may differ.
    EXPECT_EQ((Color{halo.r, halo.g, halo.b, tuning.tint.a}), tuning.tint);
    EXPECT_TRUE(b.GetComponent<Collider>()->isTrigger);
    EXPECT_FLOAT_EQ(b.GetComponent<BulletMove>()->OriginalDamage(), tuning.damage);
  }
  float x = bullets[0]->transform.Position().x;
  // Thirty frames are half a second, so the first bullet, now heading straight right, must fly
  // faster than 4 units a second.
  run.f.driver.Run(30);
  EXPECT_GT(bullets[0]->transform.Position().x, x + 2) << "flying right now";
}

TEST_F(TurnedBullets, BulletsFiredWhileItLastsTurnTooAndLaterOnesDoNot) {
  turning->Begin();
  run.f.driver.Run(60);
  Ref<GameObject> during = EnemyBullet({4, 3}, 180);
  run.f.driver.Step();
  EXPECT_FALSE(during->CompareTag(tags::kEnemyBullets));

  // The time left stands while the game does.
  run.f.engine.time.timeScale = 0;
  float left = turning->SecondsLeft();
  run.f.driver.Run(120);
  EXPECT_FLOAT_EQ(turning->SecondsLeft(), left);
  run.f.engine.time.timeScale = 1;

  // With 4 seconds left this gives 240 frames. After 230 of them the late bullet is fired with 10
  // to go, and the next 12 carry the run 2 frames past the end. The subtraction is unsigned, so
  // the powerup must last long enough to leave at least 10 frames here.
  uint64_t framesLeft = static_cast<uint64_t>(std::ceil(left * 60));
  run.f.driver.Run(framesLeft - 10);
  Ref<GameObject> late = EnemyBullet({4, 0}, 180);
  run.f.driver.Run(12);
  EXPECT_FALSE(turning->IsRunning());
  Ref<GameObject> after = EnemyBullet({4, -3}, 180);
  run.f.driver.Step();
  EXPECT_TRUE(after->CompareTag(tags::kEnemyBullets)) << "the time is up";
  ASSERT_TRUE(late.Alive());
  EXPECT_FALSE(late->CompareTag(tags::kEnemyBullets)) << "a turned bullet stays turned";
}

TEST_F(TurnedBullets, ATurnedBulletDamagesTheEnemyItTouchesAndSparesTheShip) {
  Vec2 ship = run.f.ShipPosition();
  // One bullet behind the ship, flying away from it, turns round and passes through it.
  Ref<GameObject> throughShip = EnemyBullet({ship.x - 0.8f, ship.y}, 180);
  // Another turns round into a large rock ahead.
  Ref<GameObject> intoRock = EnemyBullet({ship.x + 3, ship.y + 3}, 180);
  EnemyControl* rock = run.Spawn("AsteroidLarge", {ship.x + 5, ship.y + 3});
  rock->SetMoveSpeed(0);
  // The rock is followed through a Ref so that the test can ask whether it is still alive before
  // reading its health.
  Ref<EnemyControl> rockRef(rock);
  float health = rock->GetHealth();
  turning->Begin();
  auto* collision = run.f.Ship().GetComponent<CollisionLogic>();
  // A turned bullet hits with the player's damage multipliers applied to the powerup's own damage,
  // so the expected loss of health is built from all three.
  float damage = turning->damage * run.f.Controller().attackDamageMultiplier *
                 run.f.Controller().bonusMultiplier_damage;
  ASSERT_LT(damage, health) << "the rock must outlive one hit for this to show the damage";
  for (int frame = 0; frame < 60; ++frame) {
    run.f.driver.Step();
    // Checked after every frame so that a failure names the frame in which the ship was hit.
    ASSERT_FALSE(collision->PlayerDeath) << "frame " << frame;
  }
  EXPECT_GT(throughShip->transform.Position().x, ship.x + 1) << "it flew on through the ship";
  EXPECT_FALSE(intoRock.Alive()) << "spent on the rock";
  ASSERT_TRUE(rockRef.Alive());
  EXPECT_NEAR(rock->GetHealth(), health - damage, 1e-3f);
}

}  // namespace
}  // namespace sv::testing
