/*
 * Checks the shield a collected pickup puts around the ship: its size and position, the lives it
 * loses per hit, and what becomes of whatever hits it. Tests start a run at a card level that sets
 * the lives, collect the shield, then place bullets or enemies against its rim and step the scene.
 * A broken shield must also clear the manager's in-use flag and its indicator, which is checked a
 * frame after the break.
 */
#include "game/powerups/shield.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/physics/circle_collider.h"
#include "engine/render/sprite_renderer.h"
#include "game/powerups/powerup_shield.h"
#include "game/run/explosion_logic.h"
#include "tests/game/powerups/powerup_run_fixture.h"

namespace sv::testing {
namespace {

class ShieldRun : public PowerupRun {
 protected:
  Shield* CollectShield() {
    Collect(Powerup_Shield::powerUpID);
    return engine->scene().FindObjectOfType<Shield>();
  }
  // Puts `intruder` just over the bubble's rim, clear of the ship's own outline.
  void OnTheRim(const Shield& shield, GameObject& intruder) const {
    float radius = shield.GetComponent<CircleCollider>()->radius;
    float half = intruder.GetComponent<Collider>()->Bounds().Size().x * 0.5f;
    // Half the intruder's width is added so that its near edge, not its centre, meets the rim.
    // With radius 1.5 and half width 0.2 the centre lands 1.65 to the right, an overlap of 0.05.
    intruder.transform.SetPosition(ship->transform.Position() + Vec2{radius + half - 0.05f, 0});
  }
  const Sprite* Picture(const Shield& shield) const {
    return shield.GetComponent<SpriteRenderer>()->sprite;
  }
};

TEST_F(ShieldRun, FollowsTheShipAndEnclosesItsOutline) {
  StartRun(1);
  Shield* shield = CollectShield();
  ASSERT_NE(shield, nullptr);
  Aabb hull = ship->GetComponent<BoxCollider>()->Bounds();
  float radius = shield->GetComponent<CircleCollider>()->radius;
  Vec2 centre = shield->transform().Position();
  // All four corners are measured from the shield's centre, since the hull need not be centred on
  // it. The farthest one plus the clearance must fit in the radius, with 1e-4 for float error.
  for (Vec2 corner :
       {hull.min, hull.max, Vec2{hull.min.x, hull.max.y}, Vec2{hull.max.x, hull.min.y}})
    EXPECT_LT((corner - centre).Length() + Shield::kClearance, radius + 1e-4f);

  ship->transform.SetPosition(ship->transform.Position() + Vec2{1.5f, -2});
  Step();
  EXPECT_NEAR((shield->transform().Position() - ship->transform.Position()).Length(), 0, 1e-5);
}

TEST_F(ShieldRun, ThreeLivesAbsorbThreeHitsAndTheThirdBreaksIt) {
  StartRun(4);  // "Extra Life" 3
  Ref<Shield> shield = CollectShield();
  ASSERT_TRUE(shield.Alive());
  ASSERT_EQ(shield->lives, 3);
  EXPECT_TRUE(manager->IsPowerupInUse(Powerup_Shield::powerUpID));
  ASSERT_EQ(manager->powerupIndicatorsList.size(), 1u);
  // Indexed by lives left; entry 0 is a filler, because a shield without lives is gone and has no
  // picture.
  const Sprite* looks[] = {nullptr, shield->shieldSprite_lives1, shield->shieldSprite_lives2,
                           shield->shieldSprite_lives3};
  EXPECT_EQ(Picture(*shield), looks[3]);

  for (int left = 2; left >= 1; --left) {
    // Spawned far off first, because the rim position depends on the bullet's own collider bounds.
    Ref<GameObject> bullet = EnemyBulletAt({20, 0});
    OnTheRim(*shield, *bullet);
    Step(2);
    EXPECT_FALSE(bullet.Alive());
    ASSERT_TRUE(shield.Alive());
    EXPECT_EQ(shield->lives, left);
    EXPECT_EQ(Picture(*shield), looks[left]);
  }
  // The last hit comes from an enemy, which shows that bodies and bullets draw on the same lives.
  Ref<GameObject> enemy = &EnemyAt({20, 0})->gameObject();
  OnTheRim(*shield, *enemy);
  Step(2);
  EXPECT_FALSE(enemy.Alive());
  EXPECT_FALSE(shield.Alive()) << "the third hit breaks it";
  EXPECT_FALSE(ShipHit());
  // Three hits make two hit sounds and one break sound: the breaking hit plays the break sound
  // instead of the hit sound.
  EXPECT_EQ(audio.OneShots("Shield_Hit"), 2);
  EXPECT_EQ(audio.OneShots("Shield_Break"), 1);
  Step();
  EXPECT_FALSE(manager->IsPowerupInUse(Powerup_Shield::powerUpID));
  EXPECT_TRUE(manager->powerupIndicatorsList.empty());

  EnemyBulletAt(ship->transform.Position());
  Step(2);
  EXPECT_TRUE(ShipHit()) << "nothing is left between the ship and the next hit";
}

TEST_F(ShieldRun, AnEnemyThatRunsIntoItIsRemovedWithoutDropsOrExplosion) {
  StartRun(1);  // one life
  Ref<Shield> shield = CollectShield();
  ASSERT_TRUE(shield.Alive());
  // Coming in from the right at its own speed, as enemies do.
  EnemyControl* enemy = EnemyAt(ship->transform.Position() + Vec2{3, 0});
  Step();
  enemy->SetMoveSpeed(4);
  Ref<GameObject> rammer = &enemy->gameObject();
  // The limit of 120 frames makes an enemy that misses the shield fail the test instead of looping
  // forever.
  for (int frame = 0; frame < 120 && rammer.Alive(); ++frame) Step();
  EXPECT_FALSE(rammer.Alive());
  EXPECT_FALSE(shield.Alive());
  EXPECT_FALSE(ShipHit());
  // One more frame gives drops or an explosion the chance to appear before their absence is
  // checked.
  Step();
  EXPECT_EQ(engine->scene().CountWithTag(tags::kCoin), 0u);
  EXPECT_EQ(engine->scene().CountWithTag(tags::kEXP), 0u);
  EXPECT_EQ(engine->scene().FindObjectOfType<ExplosionLogic>(), nullptr);
}

}  // namespace
}  // namespace sv::testing
