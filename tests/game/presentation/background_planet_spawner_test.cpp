/*
 * Checks when a BackgroundPlanetSpawner makes planets and how each one looks and moves. AddSpawner
 * joins it to the real planet template and speed setter and counts every use of the prefab. The
 * timing tests run the spawner's own loop and stop, restart or freeze it; the look tests set a
 * 1000 s wait and call SpawnPlanet directly. A first Step has to come before those direct calls,
 * since the spawner takes the screen bounds then.
 */
#include "game/presentation/background_planet_spawner.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <set>

#include "backdrop_fixture.h"
#include "game/powerups/item_pickup.h"
#include "game/scenes/templates/backdrop_pieces.h"

namespace sv::testing {
namespace {

// Draw order of a planet at the nearest depth; farther planets get lower numbers and so lie behind
// it.
constexpr int kBaseOrder = -120;

class PlanetSpawnerTest : public BackdropFixture {
 protected:
  // A spawner with fixed waits of `delay` seconds, counting the planets it makes.
  BackgroundPlanetSpawner* AddSpawner(float delay = 2) {
    GameObject* object = engine.scene().Create("PlanetSpawner");
    auto* s = object->AddComponent<BackgroundPlanetSpawner>();
    s->planetSprites = {planet};
    Template planetTemplate = templates::BackdropPlanet("Planet", kBaseOrder);
    s->PlanetPrefab = [this, planetTemplate](GameObject& root) {
      ++spawned;
      planetTemplate(root);
    };
    // The spawner hands the chosen speed over through this function; the tests read it back from
    // the planet's ItemPickup as maxSpeed.
    s->setPlanetSpeed = templates::SetBackdropPlanetSpeed;
    s->minSpawnDelay = s->maxSpawnDelay = delay;
    return s;
  }

  int spawned = 0;
};

TEST_F(PlanetSpawnerTest, SpawnsTheFirstPlanetAtOnceThenOneEveryWaitOfGameTime) {
  auto* spawner = AddSpawner(2);
  Step();
  EXPECT_TRUE(spawner->isSpawning);
  EXPECT_EQ(spawned, 1) << "the first planet comes before any wait";
  RunSeconds(10.5f);
  EXPECT_EQ(spawned, 6) << "then one every 2 s: at 2, 4, 6, 8 and 10";

  // Standing time: no planet comes and those in flight stand still.
  engine.time.timeScale = 0;
  GameObject* first = Named("Planet").at(0);
  Vec2 at = first->transform.Position();
  RunSeconds(30);
  EXPECT_EQ(spawned, 6);
  EXPECT_EQ(first->transform.Position(), at);
  engine.time.timeScale = 1;
  // Game time goes on from 10.5 to 12.5 s and passes the spawn due at 12. The 30 frozen seconds
  // count for nothing, so one planet comes and no backlog.
  RunSeconds(2);
  EXPECT_EQ(spawned, 7);
  EXPECT_LT(first->transform.Position().x, at.x);
}

TEST_F(PlanetSpawnerTest, StopSpawnerStopsOnlyTheLoopStartedLast) {
  auto* spawner = AddSpawner(2);
  Step();
  RunSeconds(1);
  ASSERT_EQ(spawned, 1);

  // The spawner remembers one loop only, so this start takes the place of the first in its memory
  // without ending it.
  spawner->StartSpawner();  // a second loop beside the first one
  EXPECT_EQ(spawned, 2) << "a new loop spawns at once";
  spawner->StopSpawner();
  EXPECT_FALSE(spawner->isSpawning);
  // Game time runs from about 1 to 11 s, and the first loop spawns at 2, 4, 6, 8 and 10: 2 + 5 =
  // 7. The 4 s run further down adds those at 12 and 14, which makes 9.
  RunSeconds(10);
  EXPECT_EQ(spawned, 7) << "the older loop still spawns every 2 s while isSpawning reads false";

  spawner->StopSpawner();  // its remembered loop is already stopped
  RunSeconds(4);
  EXPECT_EQ(spawned, 9);
}

TEST_F(PlanetSpawnerTest, StopSpawnerAfterTheFirstLoopEndsTheSpawning) {
  auto* spawner = AddSpawner(2);
  Step();
  spawner->StopSpawner();
  RunSeconds(10);
  EXPECT_EQ(spawned, 1);
  spawner->StartSpawner();
  EXPECT_TRUE(spawner->isSpawning);
  // The restart spawns at once and again after 2 s, so the count goes from 1 to 3.
  RunSeconds(2.5f);
  EXPECT_EQ(spawned, 3);
}

TEST_F(PlanetSpawnerTest, WithoutPicturesNothingIsSpawned) {
  auto* spawner = AddSpawner(1);
  // The list is emptied before the first frame, because the loop spawns as soon as it starts.
  spawner->planetSprites.clear();
  Step();
  RunSeconds(5);
  EXPECT_EQ(spawned, 0);
  EXPECT_EQ(spawner->SpawnPlanet(), nullptr);
}

// One set of ranges for the spawner. Each pair is given from far to near for size, speed and
// alpha, while a smaller z is nearer.
struct DepthCase {
  const char* name;
  float minSize, maxSize, minZ, maxZ, minSpeed, maxSpeed, minAlpha, maxAlpha;
};

// Size, alpha, speed and draw order follow one nearness per planet, drawn from its depth.
TEST_F(PlanetSpawnerTest, NearPlanetsAreLargerMoreOpaqueFasterAndDrawnInFront) {
  const DepthCase cases[] = {
      {"code defaults", 0.25f, 0.5f, 10, 30, 0.5f, 2, 20, 125},
      {"faint far planets", 0.3f, 0.6f, 10, 30, 0.3f, 0.6f, 0.2f, 0.6f},
      {"one depth", 0.3f, 0.6f, 15, 15, 0.3f, 0.6f, 0.2f, 0.6f},
  };
  for (const DepthCase& c : cases) {
    SCOPED_TRACE(c.name);
    auto* spawner = AddSpawner(1000);
    const Sprite* other = AddSprite(std::string("other ") + c.name, {2, 2});
    // One picture is listed twice, yet the set of pointers further down counts it once, hence two
    // distinct pictures from three entries.
    spawner->planetSprites = {planet, other, planet};
    // The first case leaves the spawner's own values alone, so its row in the table must match the
    // defaults in the code.
    if (std::string(c.name) != "code defaults") {
      spawner->minPlanetSize = c.minSize;
      spawner->maxPlanetSize = c.maxSize;
      spawner->minPlanetPosZ = c.minZ;
      spawner->maxPlanetPosZ = c.maxZ;
      spawner->minPlanetSpeed = c.minSpeed;
      spawner->maxPlanetSpeed = c.maxSpeed;
      spawner->minPlanetTransparency = c.minAlpha;
      spawner->maxPlanetTransparency = c.maxAlpha;
    }
    Step();  // takes the screen bounds and spawns the first
    Vec2 bounds = Bounds();
    // Nearness n is 1 for the nearest planet and 0 for the farthest. `nearest` gathers the
    // smallest n seen and `farthest` the largest, so each starts at the opposite end.
    float nearest = 1, farthest = 0;
    std::set<const Sprite*> pictures;
    for (int i = 0; i < 80; ++i) {
      GameObject* p = spawner->SpawnPlanet();
      ASSERT_NE(p, nullptr);
      auto* r = p->GetComponent<SpriteRenderer>();
      auto* mover = p->GetComponent<ItemPickup>();
      ASSERT_TRUE(r && mover);
      pictures.insert(r->sprite);
      float scale = p->transform.localScale.x;
      EXPECT_FLOAT_EQ(p->transform.localScale.y, scale);
      // The nearness is worked back from the scale and then predicts the rest. In the faint case a
      // scale of 0.45 gives n = 0.5, hence alpha 0.4, speed 0.45 and order -120 - 10 = -130.
      float n = (scale - c.minSize) / (c.maxSize - c.minSize);
      ASSERT_GE(n, -1e-4f);
      ASSERT_LE(n, 1 + 1e-4f);
      nearest = std::min(nearest, n);
      farthest = std::max(farthest, n);
      EXPECT_NEAR(r->color.a, c.minAlpha + n * (c.maxAlpha - c.minAlpha), 1e-3f);
      EXPECT_NEAR(mover->maxSpeed, c.minSpeed + n * (c.maxSpeed - c.minSpeed), 1e-4f);
      EXPECT_EQ(r->sortingOrder, kBaseOrder - std::lround((1 - n) * (c.maxZ - c.minZ)));
      EXPECT_NEAR(p->transform.Position().x, bounds.x + r->sprite->size.x * scale / 2, 1e-4f)
          << "just beyond the edge objects come from";
      EXPECT_LE(std::abs(p->transform.Position().y), bounds.y);
      EXPECT_FLOAT_EQ(r->color.r, 1);
    }
    EXPECT_EQ(pictures.size(), 2u) << "every picture of the list is used";
    if (c.minZ == c.maxZ) {
      // As the smallest n seen, a value of 1 means that every planet counted as nearest. The size
      // range must therefore not be empty, or n could not be worked back.
      EXPECT_FLOAT_EQ(nearest, 1) << "a single depth counts as the nearest";
    } else {
      EXPECT_LT(nearest, 0.2f);
      EXPECT_GT(farthest, 0.8f);
    }
  }
}

TEST_F(PlanetSpawnerTest, DefaultAlphaRangeDrawsEveryPlanetOpaque) {
  auto* spawner = AddSpawner(1000);
  Step();
  for (int i = 0; i < 30; ++i) {
    GameObject* p = spawner->SpawnPlanet();
    // The default alpha range is 20 to 125, so even the farthest planet is far above full opacity.
    EXPECT_GE(p->GetComponent<SpriteRenderer>()->color.a, 1);
  }
}

TEST_F(PlanetSpawnerTest, LooksComeFromTheCosmeticSourceOnly) {
  auto* spawner = AddSpawner(0.5f);
  spawner->maxSpawnDelay = 3;
  // Copies of both generators keep their state from before the run. An equal next number
  // afterwards shows that the game's source gave no draws to the backdrop, while a different one
  // shows that the cosmetic source did.
  Random gameBefore = engine.random;
  Random cosmeticBefore = engine.cosmetic;
  RunSeconds(60);
  // Waits between 0.5 and 3 s average 1.75 s, about 34 planets in a minute, so 20 is a loose
  // floor.
  EXPECT_GT(spawned, 20);
  EXPECT_EQ(engine.random.NextU32(), gameBefore.NextU32());
  EXPECT_NE(engine.cosmetic.NextU32(), cosmeticBefore.NextU32());
}

}  // namespace
}  // namespace sv::testing
