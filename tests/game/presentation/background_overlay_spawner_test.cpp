/*
 * Drives a BackgroundOverlaySpawner in fixed frames and checks what it puts into the scene: tint,
 * stretch, starting place, pace, drift and removal. AddSpawner builds the spawner around the real
 * overlay template, wrapped so that each use is counted and repainted. Most look tests set a 1000
 * s wait, step one frame so that the spawner has started, then call SpawnOverlay by hand; the
 * timing tests leave the spawning to the spawner's own loop.
 */
#include "game/presentation/background_overlay_spawner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <tuple>

#include "backdrop_fixture.h"
#include "game/scenes/templates/backdrop_pieces.h"

namespace sv::testing {
namespace {

constexpr Color kRed{1, 0, 0, 1}, kGreen{0, 1, 0, 1}, kBlue{0, 0, 1, 1};
constexpr Color kPrefabColour{0.5f, 0.5f, 0.5f, 1};

class OverlaySpawnerTest : public BackdropFixture {
 protected:
  // Equal minimum and maximum waits take the chance out of the timing, so tests can count spawns
  // exactly. A second call replaces spawnerObject, but the earlier spawner stays in the scene.
  BackgroundOverlaySpawner* AddSpawner(std::vector<Color> colors, float delay = 2,
                                       float speed = 0.2f) {
    spawnerObject = engine.scene().Create("OverlaySpawner");
    auto* s = spawnerObject->AddComponent<BackgroundOverlaySpawner>();
    Template overlayTemplate = templates::BackdropOverlay(overlay, -170, speed);
    // The repaint in grey lets a test tell a colour set by the spawner from the one the prefab
    // brought.
    s->overlayPrefab = [this, overlayTemplate](GameObject& root) {
      ++spawned;
      overlayTemplate(root);
      root.GetComponent<SpriteRenderer>()->color = kPrefabColour;
    };
    s->colors = std::move(colors);
    s->minSpawnDelay = s->maxSpawnDelay = delay;
    s->minSize = 1.5f;
    s->maxSize = 3.5f;
    s->minTransparency = 0.04f;
    s->maxTransparency = 0.1f;
    return s;
  }

  GameObject* spawnerObject = nullptr;
  int spawned = 0;
};

using Rgb = std::tuple<float, float, float>;
Rgb RgbOf(Color c) {
  return {c.r, c.g, c.b};
}

TEST_F(OverlaySpawnerTest, ColourIsDrawnFromTheWholeList) {
  struct Case {
    const char* name;
    std::vector<Color> colors;
    std::vector<Color> expected;  // every colour that appears
  };
  const Case cases[] = {
      {"one colour", {kRed}, {kRed}},
      {"two colours", {kRed, kGreen}, {kRed, kGreen}},
      {"three colours", {kRed, kGreen, kBlue}, {kRed, kGreen, kBlue}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto* spawner = AddSpawner(c.colors, 1000);
    Step();
    std::map<Rgb, int> seen;
    for (int i = 0; i < 200; ++i) {
      GameObject* o = spawner->SpawnOverlay();
      Color got = o->GetComponent<SpriteRenderer>()->color;
      ++seen[RgbOf(got)];
      EXPECT_GE(got.a, 0.04f);
      EXPECT_LE(got.a, 0.1f);
    }
    // The size is checked before the lookups below, because operator[] would add a missing colour
    // with a count of 0. With three colours 200 draws give about 67 each, so 50 leaves room for
    // chance.
    ASSERT_EQ(seen.size(), c.expected.size());
    for (Color e : c.expected) EXPECT_GT(seen[RgbOf(e)], 50) << "drawn at random among these";
  }
}

TEST_F(OverlaySpawnerTest, AnEmptyListLeavesTheTemplatesColour) {
  auto* spawner = AddSpawner({}, 1000);
  Step();
  EXPECT_EQ(spawner->SpawnOverlay()->GetComponent<SpriteRenderer>()->color, kPrefabColour);
}

TEST_F(OverlaySpawnerTest, StretchesEachAxisOnItsOwnAndEntersAsAChildBeyondTheEdge) {
  auto* spawner = AddSpawner({kRed}, 1000);
  Step();
  Vec2 bounds = Bounds();
  int unequalAxes = 0;
  for (int i = 0; i < 100; ++i) {
    GameObject* o = spawner->SpawnOverlay();
    Vec2 scale = o->transform.localScale;
    EXPECT_GE(std::min(scale.x, scale.y), 1.5f);
    EXPECT_LE(std::max(scale.x, scale.y), 3.5f);
    if (std::abs(scale.x - scale.y) > 0.1f) ++unequalAxes;
    EXPECT_EQ(o->transform.Parent(), spawnerObject);
    // The left edge starts exactly on the right border of the view: with x scale 2 the 4 unit
    // picture is 8 wide, so its centre is at 9.6 + 4 = 13.6.
    EXPECT_NEAR(o->transform.Position().x, bounds.x + overlay->size.x * scale.x / 2, 1e-4f);
    EXPECT_LE(std::abs(o->transform.Position().y), bounds.y);
  }
  EXPECT_GT(unequalAxes, 50) << "the two axes are drawn independently";
}

TEST_F(OverlaySpawnerTest, SpawnsOnePerWaitOfGameTime) {
  AddSpawner({kRed, kGreen}, 2);
  Step();
  EXPECT_EQ(spawned, 1);
  RunSeconds(4.5f);
  // Spawns fall at about 0, 2 and 4 s; the half second beyond keeps the check clear of a frame's
  // rounding.
  EXPECT_EQ(spawned, 3);
  engine.time.timeScale = 0;
  RunSeconds(20);
  EXPECT_EQ(spawned, 3);
}

TEST_F(OverlaySpawnerTest, AnOverlayDriftsLeftAndRemovesItselfOnceOffScreen) {
  AddSpawner({kRed}, 1000, 5);
  Step();
  // A Ref can still be asked whether its object lives after the scene has destroyed it, which a
  // plain pointer could not.
  Ref<GameObject> first = Named("Overlay").at(0);
  float startX = first->transform.Position().x;
  float halfWidth = overlay->size.x * first->transform.localScale.x / 2;
  RunSeconds(1);
  ASSERT_TRUE(first.Alive());
  EXPECT_NEAR(first->transform.Position().x, startX - 5, 0.1f);
  // Gone once wholly past the left edge: 2 x (bounds + half width) at 5 units/s.
  float crossing = 2 * (Bounds().x + halfWidth) / 5;
  // One second has already run, so the checks fall half a second before and after the crossing.
  // With x scale 2 the half width is 4, the crossing takes 2 x 13.6 / 5 = 5.44 s, and the checks
  // come at 4.94 and 5.94 s.
  RunSeconds(crossing - 1.5f);
  EXPECT_TRUE(first.Alive());
  RunSeconds(1);
  EXPECT_FALSE(first.Alive());
}

}  // namespace
}  // namespace sv::testing
