#include "game/run/player_controller.h"

#include <gtest/gtest.h>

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

}  // namespace
}  // namespace sv::testing
