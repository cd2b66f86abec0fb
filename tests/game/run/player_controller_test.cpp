#include "game/run/player_controller.h"

#include <gtest/gtest.h>

#include "engine/physics/box_collider.h"
#include "engine/render/sprite_renderer.h"
#include "flight_fixture.h"

namespace sv::testing {
namespace {

constexpr float kFrame = FixedStepDriver::kFrameTime;

TEST(PlayerController, DragMovesTheShipByTheFingersDisplacementNotToTheFinger) {
  FlightFixture f;
  f.StartRun();
  Vec2 start = f.ShipPosition();
  // Down near the left edge, far from the ship, then 2 units to the right.
  Vec2 finger{-9.0f, -3.0f};
  f.Press(finger);
  f.driver.Step();
  f.Move(finger + Vec2{2, 0});
  f.driver.Run(20);
  EXPECT_NEAR(f.ShipPosition().x, start.x + 2, 1e-4);
  EXPECT_NEAR(f.ShipPosition().y, start.y, 1e-4);
  EXPECT_TRUE(f.Controller().Grabbing());
  EXPECT_NEAR(f.Controller().dragTime, 21 * kFrame, 1e-4);

  f.Release(finger + Vec2{2, 0});
  f.driver.Step();
  EXPECT_FALSE(f.Controller().Grabbing());
  EXPECT_EQ(f.Controller().dragTime, 0);
}

TEST(PlayerController, ReachesATargetSixUnitsAwayInHalfASecondWithoutOvershoot) {
  FlightFixture f;
  f.StartRun();
  Vec2 start = f.ShipPosition();
  Vec2 finger{0, 0};
  f.Press(finger);
  f.driver.Step();
  f.Move(finger + Vec2{6, 0});
  float previous = start.x;
  for (int frame = 1; frame <= 29; ++frame) {
    f.driver.Step();
    float x = f.ShipPosition().x;
    EXPECT_LE(x - previous, PlayerController::dragSpeed * kFrame + 1e-5) << frame;
    previous = x;
  }
  EXPECT_NEAR(f.ShipPosition().x, start.x + 6 - PlayerController::dragSpeed * kFrame, 1e-3);
  f.driver.Step();  // 30 frames: 0.5 s of game time
  EXPECT_NEAR(f.ShipPosition().x, start.x + 6, 1e-4);
  f.driver.Run(10);
  EXPECT_NEAR(f.ShipPosition().x, start.x + 6, 1e-4);
}

// The scene's ship picture, ship_0, is 150 x 92 px at 100 px per unit.
constexpr Vec2 kSceneShipHalfSize{0.75f, 0.46f};

TEST(PlayerController, KeepsTheWholeShipOnScreenAndTheTargetFollowsTheFinger) {
  FlightFixture f;
  f.StartRun();
  Vec2 bounds = f.Controller().ScreenBounds();
  EXPECT_NEAR(bounds.x, 9.6f, 1e-4);  // 16:9 at half-height 5.4
  EXPECT_NEAR(bounds.y, 5.4f, 1e-4);
  float top = bounds.y - kSceneShipHalfSize.y;
  Vec2 start = f.ShipPosition();

  // 7 units up from a ship at y 0: the ship stops with its half-height inside the top edge.
  f.Press({start.x, -2});
  f.driver.Step();
  f.Move({start.x, 5});
  f.driver.Run(60);
  EXPECT_NEAR(f.ShipPosition().y, top, 1e-4);

  // 2.5 units back: the target is where the finger's displacement puts it (4.5), not the
  // clamped position moved by 2.5.
  f.Move({start.x, 2.5f});
  f.driver.Run(30);
  EXPECT_NEAR(f.ShipPosition().y, start.y + 4.5f, 1e-4);

  // Far left and down past both edges at once.
  f.Move({start.x - 30, -30});
  f.driver.Run(180);
  EXPECT_NEAR(f.ShipPosition().x, kSceneShipHalfSize.x - bounds.x, 1e-4);
  EXPECT_NEAR(f.ShipPosition().y, kSceneShipHalfSize.y - bounds.y, 1e-4);
}

TEST(PlayerController, DressesTheShipAsTheSelectedShipButFliesInTheScenesLimits) {
  FlightFixture f;
  Prefs::SetInt(profile_keys::kCurrentShipSelected, 7);
  f.driver.Step();
  const Ship& ship7 = f.Content().ships[7];
  auto* renderer = f.Ship().GetComponent<SpriteRenderer>();
  ASSERT_NE(renderer->sprite, nullptr);
  EXPECT_EQ(renderer->sprite->name, ship7.sprite);
  auto* box = f.Ship().GetComponent<BoxCollider>();
  EXPECT_EQ(box->offset, ship7.colliderOffset);
  EXPECT_EQ(box->size, ship7.colliderSize);
  // ship_7 is larger than the scene's picture; the limits stay the scene's.
  EXPECT_NEAR(f.Controller().SpriteSize().x, kSceneShipHalfSize.x, 1e-5);
  EXPECT_NEAR(f.Controller().SpriteSize().y, kSceneShipHalfSize.y, 1e-5);
  EXPECT_EQ(f.Ship().transform.Children().size(), ship7.engineFire.size());
}

TEST(PlayerController, ReleaseAndPressInOneFrameStartAFreshDrag) {
  FlightFixture f;
  f.StartRun();
  Vec2 start = f.ShipPosition();
  f.Press({0, 0});
  f.driver.Step();
  f.Move({1, 0});
  f.driver.Run(10);
  ASSERT_NEAR(f.ShipPosition().x, start.x + 1, 1e-4);

  // Up at (1, 0) and down again at (5, 3) between two frames: the ship must not jump to follow
  // the old drag's offset; the new drag measures from the new point.
  f.Release({1, 0});
  f.Press({5, 3});
  f.driver.Step();
  EXPECT_TRUE(f.Controller().Grabbing());
  EXPECT_NEAR(f.ShipPosition().x, start.x + 1, 1e-4);
  f.Move({5, 2});
  f.driver.Run(10);
  EXPECT_NEAR(f.ShipPosition().x, start.x + 1, 1e-4);
  EXPECT_NEAR(f.ShipPosition().y, start.y - 1, 1e-4);
}

TEST(PlayerController, TheShipIgnoresThePointerUntilTheRunStarts) {
  FlightFixture f;
  Vec2 start = f.ShipPosition();
  f.Press({0, 0});
  f.driver.Step();
  f.Move({3, 3});
  f.driver.Run(30);
  EXPECT_EQ(f.ShipPosition(), start);
  EXPECT_TRUE(f.Bullets().empty());
}

struct BonusCase {
  const char* name;
  std::vector<ShipBonus> bonuses;
  float firerate, damage, exp, coin;
};

TEST(PlayerController, TakesTheSelectedShipsBonusesInOrderEachOverwritingItsType) {
  using T = ShipBonusTypes;
  const BonusCase cases[] = {
      {"none", {}, 1, 1, 1, 1},
      {"later damage wins",
       {{T::DAMAGE_MULTIPLIER, 1.2f}, {T::DAMAGE_MULTIPLIER, 1.5f}},
       1,
       1.5f,
       1,
       1},
      {"one of each",
       {{T::COIN_MULTIPLIER, 1.25f},
        {T::EXP_MULTIPLIER, 1.1f},
        {T::FIRERATE_MULTIPLIER, 1.3f},
        {T::DAMAGE_MULTIPLIER, 2}},
       1.3f,
       2,
       1.1f,
       1.25f},
  };
  for (const BonusCase& c : cases) {
    FlightFixture f([&](GameContent& content) { content.ships[2].bonuses = c.bonuses; });
    Prefs::SetInt(profile_keys::kCurrentShipSelected, 2);
    f.driver.Step();
    PlayerController& pc = f.Controller();
    EXPECT_FLOAT_EQ(pc.bonusMultiplier_firerate, c.firerate) << c.name;
    EXPECT_FLOAT_EQ(pc.bonusMultiplier_damage, c.damage) << c.name;
    EXPECT_FLOAT_EQ(pc.bonusMultiplier_exp, c.exp) << c.name;
    EXPECT_FLOAT_EQ(pc.bonusMultiplier_coin, c.coin) << c.name;
  }
}

TEST(PlayerController, PlacesOneEngineFlameAtEachEnginePointOfTheSelectedShip) {
  const std::vector<Vec2> points{{-0.6f, 0.15f}, {-0.65f, -0.15f}, {-0.2f, 0}};
  FlightFixture f([&](GameContent& content) { content.ships[1].engineFire = points; });
  Prefs::SetInt(profile_keys::kCurrentShipSelected, 1);
  f.driver.Step();
  const auto& children = f.Ship().transform.Children();
  ASSERT_EQ(children.size(), 3u);
  for (size_t i = 0; i < children.size(); ++i) {
    EXPECT_EQ(children[i]->name, "EngineFlame");
    EXPECT_EQ(children[i]->transform.localPosition, points[i]) << i;
  }
}

TEST(PlayerController, ADeadShipIsHiddenWithItsFlamesAndCannotBeHitOrSteered) {
  FlightFixture f([](GameContent& content) {
    content.ships[0].engineFire = {{-0.6f, 0.1f}, {-0.6f, -0.1f}};
  });
  f.StartRun();
  auto visible = [&] {
    std::vector<SpriteRenderer*> renderers;
    f.Ship().GetComponentsInChildren(renderers, true);
    int on = 0;
    for (SpriteRenderer* r : renderers) on += r->Enabled() ? 1 : 0;
    return on;
  };
  ASSERT_EQ(visible(), 3);
  f.Controller().SetDead(true);
  EXPECT_EQ(visible(), 0);
  EXPECT_FALSE(f.Ship().GetComponent<BoxCollider>()->Enabled());
  EXPECT_FALSE(f.Controller().canMove);
  EXPECT_FALSE(f.Controller().canShoot);
  Vec2 at = f.ShipPosition();
  f.Press(at);
  f.driver.Step();
  f.Move(at + Vec2{2, 2});
  f.driver.Run(20);
  EXPECT_EQ(f.ShipPosition(), at);
  EXPECT_TRUE(f.Bullets().empty());

  f.Controller().SetDead(false);
  EXPECT_EQ(visible(), 3);
  EXPECT_TRUE(f.Ship().GetComponent<BoxCollider>()->Enabled());
  EXPECT_TRUE(f.Controller().canMove && f.Controller().canShoot);
}

TEST(PlayerController, InvincibilityFadesTheShipAtOneAlphaPerSecond) {
  FlightFixture f;
  f.StartRun();
  auto* renderer = f.Ship().GetComponent<SpriteRenderer>();
  f.Controller().SetInvincible(true);
  EXPECT_TRUE(f.Controller().IsInvincible());
  // 0.65 of alpha at 1 per second: 39 frames, give or take the one-frame overshoot.
  int frames = 0;
  while (renderer->color.a > f.Controller().invincibilityTransparency && frames < 100) {
    f.driver.Step();
    ++frames;
  }
  EXPECT_NEAR(frames, 39, 1);
  EXPECT_GT(renderer->color.a, f.Controller().invincibilityTransparency - kFrame - 1e-5);
  f.driver.Run(30);
  EXPECT_LE(renderer->color.a, f.Controller().invincibilityTransparency);

  f.Controller().SetInvincible(false);
  EXPECT_FALSE(f.Controller().IsInvincible());
  f.driver.Run(45);
  EXPECT_GE(renderer->color.a, 1);
  EXPECT_LT(renderer->color.a, 1 + kFrame + 1e-5);
}

// The keys, fed to the real input as the platform feeds them.
TEST(PlayerController, DirectionKeysFlyTheShipAtTheDragSpeedCapWithinTheScreen) {
  FlightFixture f;
  f.StartRun();
  Vec2 bounds = f.Controller().ScreenBounds();
  Vec2 start = f.ShipPosition();
  Input& input = f.engine.input;

  input.PressKey(Key::Right);
  f.driver.Run(30);  // half a second
  EXPECT_NEAR(f.ShipPosition().x, start.x + PlayerController::dragSpeed * 0.5f, 1e-3);
  EXPECT_NEAR(f.ShipPosition().y, start.y, 1e-5);
  EXPECT_NEAR(f.Controller().dragTime, 30 * kFrame, 1e-4);

  // Two keys at once go no faster than one.
  input.PressKey(Key::Up);
  Vec2 before = f.ShipPosition();
  f.driver.Run(6);
  EXPECT_NEAR((f.ShipPosition() - before).Length(), PlayerController::dragSpeed * 6 * kFrame, 1e-3);

  // Letting go stops the ship and ends the flight's time, as lifting the finger does.
  input.ReleaseKey(Key::Right);
  input.ReleaseKey(Key::Up);
  f.driver.Step();
  before = f.ShipPosition();
  f.driver.Run(10);
  EXPECT_EQ(f.ShipPosition(), before);
  EXPECT_EQ(f.Controller().dragTime, 0);

  // Held long past the corner: the whole ship stays on screen.
  input.PressKey(Key::Left);
  input.PressKey(Key::Down);
  f.driver.Run(240);
  EXPECT_NEAR(f.ShipPosition().x, kSceneShipHalfSize.x - bounds.x, 1e-4);
  EXPECT_NEAR(f.ShipPosition().y, kSceneShipHalfSize.y - bounds.y, 1e-4);
}

TEST(PlayerController, AHalfTiltedStickFliesAtHalfTheCap) {
  FlightFixture f;
  f.StartRun();
  Vec2 start = f.ShipPosition();
  f.engine.input.SetStick({0, -0.5f});
  f.driver.Run(30);
  EXPECT_NEAR(f.ShipPosition().y, start.y - PlayerController::dragSpeed * 0.25f, 1e-3);
  EXPECT_NEAR(f.ShipPosition().x, start.x, 1e-5);
}

TEST(PlayerController, TheFireKeyFiresWhileHeldAndTheKeysWaitForTheRun) {
  FlightFixture f;
  Input& input = f.engine.input;
  // In the menu neither moving nor firing.
  Vec2 start = f.ShipPosition();
  input.PressKey(Key::Fire);
  input.PressKey(Key::Up);
  f.driver.Run(30);
  EXPECT_EQ(f.ShipPosition(), start);
  EXPECT_TRUE(f.Bullets().empty());
  input.ReleaseKey(Key::Fire);
  input.ReleaseKey(Key::Up);

  f.StartRun();
  f.driver.Run(30);
  EXPECT_TRUE(f.Bullets().empty());  // no finger, no key: no shot
  input.PressKey(Key::Fire);
  f.driver.Run(30);
  size_t fired = f.Bullets().size();
  EXPECT_GE(fired, 2u);
  input.ReleaseKey(Key::Fire);
  f.driver.Run(30);
  for (GameObject* b : f.Bullets()) f.engine.scene().Destroy(b);
  f.driver.Step();
  f.driver.Run(30);
  EXPECT_TRUE(f.Bullets().empty());
}

}  // namespace
}  // namespace sv::testing
