/*
 * Checks the powerup that replaces the ship's normal fire with full rings of bullets for a limited
 * time. The level test first proves that a held finger fires, then collects the pickup and records
 * the frame of each ring, its directions, its bullet kind and its sound. It then runs past the
 * card's duration to see the fire switch restored. A second test destroys the pickup early and
 * expects the same clean-up.
 */
#include "game/powerups/powerup_sprayn_prey.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>

#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "game/run/bullet_move.h"
#include "game/run/shooting_logic.h"
#include "tests/game/powerups/powerup_run_fixture.h"

namespace sv::testing {
namespace {

struct SprayCase {
  int level;
  int bulletLevel;    // the card's "Fire-rate Level" at that level
  float ringDelay;    // seconds between rings after the first two
  size_t bulletKind;  // index into the weapons' bullet kinds
};

class SprayLevels : public PowerupRun, public ::testing::WithParamInterface<SprayCase> {};

TEST_P(SprayLevels, FiresEvenRingsInsteadOfTheNormalFireAndGivesTheSwitchBack) {
  const SprayCase& c = GetParam();
  StartRun(c.level);
  controller->isHoming = true;  // the rings never take it
  ASSERT_TRUE(controller->canShoot);
  Vec2 finger = ship->transform.Position();
  // The finger is not lifted again, so normal fire leaking through during the spray would upset
  // the count of 20 checked below.
  driver->Press(driver->Frame(), engine->camera.WorldToViewportPoint(finger));
  Step(2);
  ASSERT_GT(engine->scene().CountWithTag(tags::kPlayerBullets), 0u) << "the finger fires";
  for (GameObject* b : engine->scene().FindGameObjectsWithTag(tags::kPlayerBullets))
    engine->scene().Destroy(b);

  auto* spray = Collect(Powerup_SpraynPrey::powerupID)->GetComponent<Powerup_SpraynPrey>();
  EXPECT_EQ(spray->bulletLevel, c.bulletLevel);
  EXPECT_FALSE(controller->canShoot);
  EXPECT_TRUE(manager->IsPowerupInUse(Powerup_SpraynPrey::powerupID));

  // Every bullet from here on belongs to a ring: 20 of the level's kind, one every 18 degrees.
  const PlayerBulletKind& kind = content->weapons.bullets.at(c.bulletKind);
  std::vector<int> ringFrames;
  int frames = static_cast<int>(std::lround(1.0f * 60));
  // Discards the bullets that already exist, including the first two rings, so the loop sees only
  // what is fired from now on.
  NewPlayerBullets();
  int shotsBefore = audio.OneShots("Player_Shoot");
  for (int f = 0; f < frames; ++f) {
    Step();
    std::vector<GameObject*> fired = NewPlayerBullets();
    if (fired.empty()) continue;
    ASSERT_EQ(fired.size() % 20, 0u) << "only rings leave the ship";
    std::map<int, int> degrees;
    for (GameObject* b : fired) {
      // Adding 360 before the remainder turns negative rotations positive: -18 becomes 342.
      float deg = std::fmod(b->transform.Rotation() + 360.0f, 360.0f);
      // Hundredths of a degree rounded to an integer make a key that tolerates float error; 18
      // degrees becomes 1800, so ring position k has key k * 1800.
      degrees[static_cast<int>(std::lround(deg * 100))]++;
    }
    ASSERT_EQ(degrees.size(), 20u);
    for (int k = 0; k < 20; ++k) EXPECT_EQ(degrees.count(k * 1800), 1u) << k * 18 << " degrees";
    ASSERT_EQ(fired.size(), 20u) << "one ring a frame";
    ringFrames.push_back(f);
  }
  for (GameObject* b : engine->scene().FindGameObjectsWithTag(tags::kPlayerBullets)) {
    EXPECT_FALSE(b->GetComponent<BulletMove>()->isHoming);
    EXPECT_EQ(b->GetComponent<SpriteRenderer>()->sprite, content->sprites->TryFind(kind.sprite));
  }
  // The first two rings left on consecutive frames while the pickup was collected; since then
  // one ring every ring delay.
  ASSERT_GE(ringFrames.size(), 2u);
  // The sound count goes up once per ring, not once per bullet.
  EXPECT_EQ(audio.OneShots("Player_Shoot") - shotsBefore, static_cast<int>(ringFrames.size()))
      << "every ring is heard";
  // Rings can leave only on whole frames, so a gap may be off by one frame; the factor 1.01
  // absorbs rounding.
  for (size_t i = 1; i < ringFrames.size(); ++i)
    EXPECT_NEAR((ringFrames[i] - ringFrames[i - 1]) * FixedStepDriver::kFrameTime, c.ringDelay,
                FixedStepDriver::kFrameTime * 1.01f);
  float seconds = content->cards[Powerup_SpraynPrey::powerupID].DurationAt(c.level);
  // One second was already spent in the loop, so only the rest is stepped, plus 10 frames of
  // margin. A duration of 8 seconds gives 420 + 10 = 430 frames.
  Step(static_cast<uint64_t>(std::lround((seconds - 1) * 60)) + 10);
  EXPECT_TRUE(controller->canShoot) << "the switch is what it was at the start";
  EXPECT_FALSE(manager->IsPowerupInUse(Powerup_SpraynPrey::powerupID));
}

// The ring delays are 0.4 seconds divided by 1, 1.5 and 2, which is 24, 16 and 12 frames.
INSTANTIATE_TEST_SUITE_P(Levels, SprayLevels,
                         ::testing::Values(SprayCase{1, 1, 0.4f, 0},
                                           SprayCase{3, 2, 0.4f / 1.5f, 1},
                                           SprayCase{5, 3, 0.2f, 2}),
                         [](const auto& info) {
                           return "Level" + std::to_string(info.param.level);
                         });

TEST_F(PowerupRun, ASprayCutShortByTheSceneEndingGivesTheFireSwitchBack) {
  StartRun(1);
  GameObject* pickup = Collect(Powerup_SpraynPrey::powerupID);
  ASSERT_FALSE(controller->canShoot);
  // Destroying the pickup object mid-spray stands in for the scene going away: the switch and the
  // in-use flag have to be restored without the timer running out.
  engine->scene().Destroy(pickup);
  Step();
  EXPECT_TRUE(controller->canShoot);
  EXPECT_FALSE(manager->IsPowerupInUse(Powerup_SpraynPrey::powerupID));
}

}  // namespace
}  // namespace sv::testing
