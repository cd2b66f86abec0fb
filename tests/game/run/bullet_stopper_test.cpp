/*
 * Puts one player bullet, one enemy bullet and one enemy inside a trigger wall and checks that
 * only the two bullets are removed.
 */
#include "game/run/bullet_stopper.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "flight_fixture.h"

namespace sv::testing {
namespace {

TEST(BulletStopper, RemovesBulletsOfBothSidesAndNothingElse) {
  FlightFixture f;
  f.StartRun();
  Scene& scene = f.engine.scene();
  GameObject* wall = scene.Create("Stopper");
  wall->transform.SetPosition({3, 3});
  auto* box = wall->AddComponent<BoxCollider>();
  box->isTrigger = true;
  // Covers 2 to 4 on both axes, so all three objects start inside it.
  box->size = {2, 2};
  wall->AddComponent<BulletStopper>();

  Ref<GameObject> mine = scene.Spawn(f.Gun().bullet2Prefab, {3, 3});
  // Builds a small tagged box and returns a Ref, which can be checked after the object is
  // destroyed.
  auto add = [&](const char* tag) {
    GameObject* o = scene.Create(tag);
    o->SetTag(tag);
    o->layer = 9;
    o->transform.SetPosition({3.2f, 2.8f});
    o->AddComponent<BoxCollider>()->size = {0.2f, 0.2f};
    return Ref<GameObject>(o);
  };
  Ref<GameObject> theirs = add(tags::kEnemyBullets);
  Ref<GameObject> enemy = add(tags::kEnemy);
  f.driver.Run(2);  // at least one fixed step
  EXPECT_FALSE(mine.Alive());
  EXPECT_FALSE(theirs.Alive());
  EXPECT_TRUE(enemy.Alive());
}

}  // namespace
}  // namespace sv::testing
