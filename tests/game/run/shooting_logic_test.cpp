#include "game/run/shooting_logic.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>

#include "flight_fixture.h"
#include "game/run/bullet_move.h"

namespace sv::testing {
namespace {

// A run with the finger down on the ship, the in-run level forced to `level`.
class Gun {
 public:
  explicit Gun(int level) {
    f.StartRun();
    f.Exp().Level = level;
    f.Press(f.ShipPosition());
  }
  // Steps until the gun fires, returning the bullets of that shot.
  std::vector<GameObject*> NextShot(int maxFrames = 60) {
    std::set<GameObject*> before;
    for (GameObject* b : f.Bullets()) before.insert(b);
    for (int i = 0; i < maxFrames; ++i) {
      f.driver.Step();
      std::vector<GameObject*> fresh;
      for (GameObject* b : f.Bullets()) {
        if (!before.count(b)) fresh.push_back(b);
      }
      if (!fresh.empty()) return fresh;
    }
    return {};
  }
  // Frames until the next shot.
  int FramesToNextShot() {
    size_t before = f.Bullets().size();
    for (int frames = 1; frames < 200; ++frames) {
      f.driver.Step();
      if (f.Bullets().size() > before) return frames;
      before = f.Bullets().size();
    }
    return -1;
  }
  // Which of the three kinds a bullet is, told by its speed.
  int KindOf(GameObject* bullet) const {
    float speed = bullet->GetComponent<BulletMove>()->maxSpeed;
    const auto& kinds = f.Content().weapons.bullets;
    for (size_t i = 0; i < kinds.size(); ++i) {
      if (kinds[i].maxSpeed == speed) return static_cast<int>(i) + 1;
    }
    return 0;
  }

  FlightFixture f;
};

TEST(ShootingLogic, ShippedBulletKindsAreTellableBySpeed) {
  FlightFixture f;
  const auto& kinds = f.Content().weapons.bullets;
  ASSERT_EQ(kinds.size(), 3u);
  EXPECT_NE(kinds[0].maxSpeed, kinds[1].maxSpeed);
  EXPECT_NE(kinds[1].maxSpeed, kinds[2].maxSpeed);
  EXPECT_NE(kinds[0].maxSpeed, kinds[2].maxSpeed);
}

struct PatternCase {
  int level;
  int kind;
  std::vector<float> yOffsets;  // from the muzzle, in spawn order
  float delay;                  // the wait the shot leaves for the next one
};

TEST(ShootingLogic, EachLevelFiresItsPatternAndSetsItsDelay) {
  const std::vector<float> one{0}, two{0.5f, -0.5f}, four{0.625f, 0.25f, -0.25f, -0.625f};
  const PatternCase cases[] = {
      {1, 1, one, 0.4f},   {2, 2, one, 0.4f / 1.5f},  {3, 3, one, 0.2f},
      {4, 1, two, 0.4f},   {5, 2, two, 0.4f / 1.5f},  {6, 3, two, 0.2f},
      {7, 1, four, 0.4f},  {8, 2, four, 0.4f / 1.5f}, {9, 3, four, 0.2f},
      {12, 3, four, 0.2f}, {40, 3, four, 0.2f},
  };
  for (const PatternCase& c : cases) {
    Gun gun(c.level);
    Vec2 muzzle = gun.f.ShipPosition() + gun.f.Content().weapons.bulletOffset;
    std::vector<GameObject*> shot = gun.NextShot();
    ASSERT_EQ(shot.size(), c.yOffsets.size()) << "level " << c.level;
    for (size_t i = 0; i < shot.size(); ++i) {
      EXPECT_EQ(gun.KindOf(shot[i]), c.kind) << "level " << c.level;
      // Spawned this frame, so not moved yet.
      Vec2 at = shot[i]->transform.Position();
      EXPECT_NEAR(at.x, muzzle.x, 1e-5) << "level " << c.level;
      EXPECT_NEAR(at.y - muzzle.y, c.yOffsets[i], 1e-5) << "level " << c.level << " bullet " << i;
      EXPECT_EQ(shot[i]->layer, 8);
    }
    EXPECT_FLOAT_EQ(gun.f.Gun().NewFireDelay(), c.delay) << "level " << c.level;
  }
}

TEST(ShootingLogic, LevelsBelowOneFireNothing) {
  Gun gun(0);
  EXPECT_TRUE(gun.NextShot(30).empty());
}

TEST(ShootingLogic, AChangeOfLevelShowsOneShotLate) {
  Gun gun(1);
  // The first shot of a run leaves no wait: the second follows on the next frame.
  ASSERT_EQ(gun.NextShot().size(), 1u);
  EXPECT_FLOAT_EQ(gun.f.Gun().CooldownTimer(), 0);
  EXPECT_EQ(gun.FramesToNextShot(), 1);
  EXPECT_FLOAT_EQ(gun.f.Gun().CooldownTimer(), 0.4f);
  int steady = gun.FramesToNextShot();
  EXPECT_NEAR(steady, 24, 1);

  // Level 3 from now: the next shot already fires level 3's bullet but still waits level 1's
  // delay; only the shot after it waits level 3's.
  gun.f.Exp().Level = 3;
  EXPECT_EQ(gun.FramesToNextShot(), steady);
  EXPECT_FLOAT_EQ(gun.f.Gun().CooldownTimer(), 0.4f);
  EXPECT_FLOAT_EQ(gun.f.Gun().NewFireDelay(), 0.2f);
  EXPECT_NEAR(gun.FramesToNextShot(), 24, 1);
  EXPECT_NEAR(gun.FramesToNextShot(), 12, 1);
}

TEST(ShootingLogic, FireRateMultipliersDivideTheDelay) {
  FlightFixture f([](GameContent& content) {
    content.ships[0].bonuses = {{ShipBonusTypes::FIRERATE_MULTIPLIER, 1.25f}};
  });
  f.StartRun();
  f.Exp().Level = 3;
  f.Controller().fireRateMultiplier = 2;
  f.Press(f.ShipPosition());
  f.driver.Run(3);
  EXPECT_FLOAT_EQ(f.Gun().NewFireDelay(), 0.4f * 0.5f / 2 / 1.25f);
}

TEST(ShootingLogic, TheCooldownRunsDownWhileTheFingerIsUp) {
  Gun gun(1);
  gun.NextShot();
  gun.NextShot();  // now 0.4 s to wait
  gun.f.Release(gun.f.ShipPosition());
  gun.f.driver.Run(40);
  size_t before = gun.f.Bullets().size();
  gun.f.Press(gun.f.ShipPosition());
  gun.f.driver.Step();
  EXPECT_GT(gun.f.Bullets().size(), before) << "the first shot after a pause fires at once";
}

}  // namespace
}  // namespace sv::testing
