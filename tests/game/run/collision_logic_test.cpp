#include "game/run/collision_logic.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "flight_fixture.h"
#include "game/run/player_death.h"
#include "game/run/run_stats.h"

namespace sv::testing {
namespace {

// A run in progress, with helpers to put enemies and enemy bullets on the ship.
class Hits {
 public:
  Hits() { f.StartRun(); }
  // A solid box with `tag` centred on `at`.
  Ref<GameObject> Add(const char* tag, Vec2 at) {
    GameObject* o = f.engine.scene().Create(tag);
    o->SetTag(tag);
    o->transform.SetPosition(at);
    o->AddComponent<BoxCollider>()->size = {0.5f, 0.5f};
    return o;
  }
  CollisionLogic& Logic() { return *f.Ship().GetComponent<CollisionLogic>(); }
  int Deaths() { return f.Scripts().GetComponent<RunStats>()->deaths; }

  FlightFixture f;
};

TEST(CollisionLogic, AnEnemyOnTheShipIsDestroyedAndTheShipIsMarkedHit) {
  Hits h;
  Ref<GameObject> enemy = h.Add(tags::kEnemy, h.f.ShipPosition());
  h.f.driver.Step();
  EXPECT_FALSE(enemy.Alive());
  EXPECT_TRUE(h.Logic().PlayerDeath);
  EXPECT_EQ(h.Deaths(), 1);
  // The death handling sees the flag in the same frame: the ship is destroyed.
  EXPECT_TRUE(h.f.Controller().isDead);
  EXPECT_FALSE(h.f.Controller().canMove);
}

TEST(CollisionLogic, TwoKillingHitsGiveOneDeath) {
  Hits h;
  Ref<GameObject> enemy = h.Add(tags::kEnemy, h.f.ShipPosition());
  Ref<GameObject> bullet = h.Add(tags::kEnemyBullets, h.f.ShipPosition() + Vec2{0.2f, 0});
  h.f.driver.Step();
  EXPECT_FALSE(enemy.Alive());
  EXPECT_FALSE(bullet.Alive());
  EXPECT_TRUE(h.Logic().PlayerDeath);
  EXPECT_EQ(h.Deaths(), 1);
  // Another hit while the flag is still up is the same death.
  h.Add(tags::kEnemyBullets, h.f.ShipPosition());
  h.f.driver.Step();
  EXPECT_EQ(h.Deaths(), 1);
  // Once the ship has been revived, the next hit is a new death.
  h.f.Scripts().GetComponent<PlayerDeath>()->RevivePlayer();
  h.Add(tags::kEnemy, h.f.ShipPosition());
  h.f.driver.Step();
  EXPECT_EQ(h.Deaths(), 2);
}

TEST(CollisionLogic, AnInvincibleShipIgnoresHitsAndLeavesTheAttackerFlying) {
  Hits h;
  h.f.Controller().SetInvincible(true);
  Ref<GameObject> asteroid = h.Add(tags::kEnemy, h.f.ShipPosition());
  Ref<GameObject> bullet = h.Add(tags::kEnemyBullets, h.f.ShipPosition());
  h.f.driver.Run(3);
  EXPECT_TRUE(asteroid.Alive());
  EXPECT_TRUE(bullet.Alive());
  EXPECT_FALSE(h.Logic().PlayerDeath);
  EXPECT_EQ(h.Deaths(), 0);
}

TEST(CollisionLogic, OtherContactsAndTheMenuLeaveTheShipAlone) {
  {
    Hits h;
    Ref<GameObject> coin = h.Add(tags::kCoin, h.f.ShipPosition());
    h.f.driver.Run(2);
    EXPECT_TRUE(coin.Alive());
    EXPECT_FALSE(h.Logic().PlayerDeath);
  }
  {
    FlightFixture f;  // still in the menu: the ship's box is off
    f.driver.Step();
    GameObject* enemy = f.engine.scene().Create("Enemy");
    enemy->SetTag(tags::kEnemy);
    enemy->transform.SetPosition(f.ShipPosition());
    enemy->AddComponent<BoxCollider>();
    Ref<GameObject> alive = enemy;
    f.driver.Run(2);
    EXPECT_TRUE(alive.Alive());
    EXPECT_FALSE(f.Ship().GetComponent<CollisionLogic>()->PlayerDeath);
  }
}

TEST(CollisionLogic, ADeadShipTakesNoSecondHit) {
  Hits h;
  h.f.Controller().SetDead(true);
  Ref<GameObject> enemy = h.Add(tags::kEnemy, h.f.ShipPosition());
  h.f.driver.Run(2);
  EXPECT_TRUE(enemy.Alive());
  EXPECT_FALSE(h.Logic().PlayerDeath);
}

}  // namespace
}  // namespace sv::testing
