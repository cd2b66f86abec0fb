#include "game/run/enemy_spawner.h"

#include <gtest/gtest.h>

#include <vector>

#include "enemy_fixture.h"

namespace sv::testing {
namespace {

constexpr uint64_t kSecond = 60;

// The wait bound as the spawner lowers it: before the first frame, at the start of the run
// (its first step comes at once) and after each 30 s step, and whether the steps go on.
TEST(EnemySpawner, LowersItsWaitBoundEveryThirtySeconds) {
  struct Case {
    float start, decrement;
    std::vector<float> bounds;  // after Start, then at 0 s, 30 s, 60 s, 90 s of the run
    bool stepsGoOn;
  };
  for (Case c :
       {Case{3, 0.1f, {2.9f, 1.9f, 0.9f, 0.9f, 0.9f}, true}, Case{5, 0, {5, 4, 3, 2, 1}, false},
        Case{0.4f, 0.1f, {0.3f, 0.3f, 0.3f, 0.3f, 0.3f}, true}}) {
    EnemyScene s([&](GameContent& content) {
      content.enemies.spawner.maxSpawnRateInSeconds = c.start;
      content.enemies.spawner.SpawnRateIncreaseMultiplier = c.decrement;
    });
    EnemySpawner& spawner = s.Spawner();
    s.f.driver.Step();
    std::vector<float> bounds{spawner.maxSpawnRateInSeconds};
    s.f.StartRun();
    s.f.Controller().SetInvincible(true);  // a hit would end the run and freeze the clock
    bounds.push_back(spawner.maxSpawnRateInSeconds);
    uint64_t started = s.f.driver.Frame();
    for (int step = 1; step <= 3; ++step) {
      s.f.driver.Run(started + step * 30 * kSecond + 2 - s.f.driver.Frame());
      bounds.push_back(spawner.maxSpawnRateInSeconds);
    }
    ASSERT_EQ(bounds.size(), c.bounds.size());
    for (size_t i = 0; i < bounds.size(); ++i)
      EXPECT_NEAR(bounds[i], c.bounds[i], 1e-5) << "from " << c.start << ", entry " << i;
    EXPECT_EQ(spawner.IsInvoking("IncreaseSpawnRate"), c.stepsGoOn) << "from " << c.start;
  }
}

// Enemies come two units beyond the right edge, within the middle 60 % of the height, the
// first after the lowered bound and the later ones after waits within [0.5, bound].
TEST(EnemySpawner, SpawnsBeyondTheRightEdgeWithinTheMiddleOfTheScreen) {
  EnemyScene s([](GameContent& c) {
    for (EnemyKind& e : c.enemies.enemies) e.minSpeed = e.maxSpeed = 0.001f;
  });
  s.f.StartRun();
  uint64_t started = s.f.driver.Frame();
  const Camera& camera = s.f.engine.camera;
  float xRight = camera.ViewportToWorldPoint({1, 0.8f}).x;
  float yLow = camera.ViewportToWorldPoint({0, 0.2f}).y;
  float yHigh = camera.ViewportToWorldPoint({1, 0.8f}).y;

  std::vector<uint64_t> spawnFrames;
  size_t seen = 0;
  std::vector<Ref<GameObject>> known;
  while (s.f.driver.Frame() < started + 40 * kSecond) {
    s.f.driver.Step();
    for (GameObject* e : s.scene().FindGameObjectsWithTag(tags::kEnemy)) {
      bool isNew = std::none_of(known.begin(), known.end(),
                                [&](const Ref<GameObject>& k) { return k.Get() == e; });
      if (!isNew) continue;
      known.push_back(e);
      spawnFrames.push_back(s.f.driver.Frame() - started);
      Vec2 at = e->transform.Position();
      EXPECT_NEAR(at.x, xRight + 2, 0.01f);
      EXPECT_GE(at.y, yLow);
      EXPECT_LE(at.y, yHigh);
      // Out of the way, so that enemies never meet each other here.
      e->transform.SetPosition({xRight + 2 + static_cast<float>(++seen) * 3, at.y});
    }
  }
  ASSERT_GE(spawnFrames.size(), 20u);
  // The first enemy after 2.9 s (the bound lowered once before the first frame).
  EXPECT_NEAR(static_cast<float>(spawnFrames[0]) / kSecond, 2.9f, 2.0f / kSecond);
  for (size_t i = 1; i < spawnFrames.size(); ++i) {
    float wait = static_cast<float>(spawnFrames[i] - spawnFrames[i - 1]) / kSecond;
    float bound = spawnFrames[i - 1] >= 30 * kSecond ? 0.9f : 1.9f;
    EXPECT_GE(wait, 0.5f - 1.5f / kSecond) << "spawn " << i;
    EXPECT_LE(wait, bound + 1.5f / kSecond) << "spawn " << i;
  }
}

TEST(EnemySpawner, TheSpawnAlreadyScheduledStillComesWhenSpawningStops) {
  EnemyScene s;
  s.f.StartRun();
  s.f.driver.Run(kSecond);
  s.Spawner().canSpawn = false;
  s.f.driver.Run(3 * kSecond);
  EXPECT_EQ(s.Count(tags::kEnemy), 1u) << "the first spawn was scheduled before the stop";
  s.f.driver.Run(10 * kSecond);
  EXPECT_LE(s.Count(tags::kEnemy), 1u);
  EXPECT_FALSE(s.Spawner().IsInvoking("SpawnEnemy"));
}

}  // namespace
}  // namespace sv::testing
