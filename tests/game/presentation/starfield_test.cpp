#include "game/presentation/starfield.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "backdrop_fixture.h"

namespace sv::testing {
namespace {

class StarfieldTest : public BackdropFixture {
 protected:
  Starfield* AddStarfield() {
    starfield = engine.scene().Create("Starfield")->AddComponent<Starfield>();
    StarLayer far;
    far.sprite = dot;
    far.count = 120;
    far.speed = 0.25f;
    far.minScale = 0.5f;
    far.maxScale = 0.8f;
    far.minAlpha = 0.3f;
    far.maxAlpha = 0.6f;
    far.twinkleDepth = 0.5f;
    far.minTwinkleSpeed = 0.5f;
    far.maxTwinkleSpeed = 1.5f;
    far.tints = {Color{0.8f, 0.9f, 1, 1}};
    far.sortingOrder = -250;
    StarLayer near = far;
    near.count = 30;
    near.speed = 2;
    near.sortingOrder = -100;
    starfield->layers = {far, near};
    return starfield;
  }

  // The stars of the layer drawn at `order`.
  std::vector<SpriteRenderer*> Layer(int order) const {
    std::vector<SpriteRenderer*> out;
    for (SpriteRenderer* r : SpriteRenderer::All()) {
      if (r->sortingOrder == order) out.push_back(r);
    }
    return out;
  }

  Starfield* starfield = nullptr;
};

TEST_F(StarfieldTest, LayersDriftAtTheirOwnSpeedsAndStandStillWithTime) {
  AddStarfield();
  Step();
  SpriteRenderer* farStar = Layer(-250).at(0);
  SpriteRenderer* nearStar = Layer(-100).at(0);
  // Stars close to the left edge could wrap; pick from the right half.
  for (SpriteRenderer* r : Layer(-250))
    if (r->transform().Position().x > 2) farStar = r;
  for (SpriteRenderer* r : Layer(-100))
    if (r->transform().Position().x > 2) nearStar = r;
  Vec2 farAt = farStar->transform().Position(), nearAt = nearStar->transform().Position();
  RunSeconds(1);
  EXPECT_NEAR(farAt.x - farStar->transform().Position().x, 0.25f, 0.01f);
  EXPECT_NEAR(nearAt.x - nearStar->transform().Position().x, 2.0f, 0.05f);
  EXPECT_FLOAT_EQ(farStar->transform().Position().y, farAt.y);

  engine.time.timeScale = 0;
  Vec2 stopped = nearStar->transform().Position();
  RunSeconds(2);
  EXPECT_EQ(nearStar->transform().Position(), stopped);
}

// Stars are made once and come back beyond the right edge, so the field keeps its density and
// nothing is spawned or destroyed while it runs.
TEST_F(StarfieldTest, StarsAreRecycledAcrossTheScreenAndStayInView) {
  AddStarfield();
  Step();
  size_t objects = engine.scene().Objects().size();
  EXPECT_EQ(starfield->StarCount(), 150u);
  Vec2 bounds = Bounds();
  float margin = dot->size.x;  // at most half a star beyond an edge
  int wrapped = 0;
  std::vector<float> lastX;
  for (SpriteRenderer* r : Layer(-100)) lastX.push_back(r->transform().Position().x);
  for (int frame = 0; frame < 1200; ++frame) {
    Step();
    std::vector<SpriteRenderer*> nearStars = Layer(-100);
    for (size_t i = 0; i < nearStars.size(); ++i) {
      float x = nearStars[i]->transform().Position().x;
      if (x > lastX[i]) {
        ++wrapped;
        EXPECT_GT(x, bounds.x) << "a recycled star enters beyond the right edge";
      }
      lastX[i] = x;
    }
  }
  EXPECT_GT(wrapped, 30) << "in 20 s at 2 units/s every near star has crossed the screen";
  EXPECT_EQ(engine.scene().Objects().size(), objects);
  int leftHalf = 0;
  for (SpriteRenderer* r : SpriteRenderer::All()) {
    Vec2 p = r->transform().Position();
    EXPECT_LE(std::abs(p.x), bounds.x + margin);
    EXPECT_LE(std::abs(p.y), bounds.y);
    if (p.x < 0) ++leftHalf;
    EXPECT_GE(r->color.a, 0.3f * 0.5f);
    EXPECT_LE(r->color.a, 0.6f);
    EXPECT_FLOAT_EQ(r->color.b, 1);
  }
  EXPECT_GT(leftHalf, 40) << "the stars stay spread over the view";
  EXPECT_LT(leftHalf, 110);
}

TEST_F(StarfieldTest, StarsTwinkleOnRealTimeEvenWhenTheGameStands) {
  AddStarfield();
  Step();
  engine.time.timeScale = 0;
  std::vector<SpriteRenderer*> stars = Layer(-250);
  std::vector<float> before;
  for (SpriteRenderer* r : stars) before.push_back(r->color.a);
  RunSeconds(1);
  int changed = 0;
  for (size_t i = 0; i < stars.size(); ++i)
    if (std::abs(stars[i]->color.a - before[i]) > 1e-3f) ++changed;
  EXPECT_GT(changed, 60);
}

// The twinkle is a steady beat: after ten minutes every star is at the same point of its cycle
// and swings just as far as at the start.
TEST_F(StarfieldTest, TheTwinkleKeepsItsBeatOverALongRun) {
  starfield = engine.scene().Create("Starfield")->AddComponent<Starfield>();
  StarLayer still;
  still.sprite = dot;
  still.count = 20;
  still.speed = 0;
  still.minAlpha = still.maxAlpha = 0.8f;
  still.twinkleDepth = 0.5f;
  still.minTwinkleSpeed = still.maxTwinkleSpeed = 2 * kPi;  // one cycle a second
  starfield->layers = {still};
  Step();
  auto cycle = [&] {
    std::vector<float> alphas;
    for (int frame = 0; frame < 60; ++frame) {
      Step();
      for (SpriteRenderer* r : SpriteRenderer::All()) alphas.push_back(r->color.a);
    }
    return alphas;
  };
  std::vector<float> first = cycle();
  RunSeconds(600);
  std::vector<float> later = cycle();
  ASSERT_EQ(first.size(), later.size());
  float lowest = 1, highest = 0;
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_NEAR(later[i], first[i], 5e-4f) << "sample " << i;
    lowest = std::min(lowest, later[i]);
    highest = std::max(highest, later[i]);
  }
  EXPECT_NEAR(lowest, 0.8f * 0.5f, 0.01f);
  EXPECT_NEAR(highest, 0.8f, 0.01f);
}

// A window that changes shape leaves no empty band where the old view ended and no column of
// stars recycled all at once: the stars spread over the new view in the very next frame, as
// densely as before, and a view that shrinks back sets its extra stars aside.
TEST_F(StarfieldTest, AResizedViewIsCoveredEvenlyAtOnce) {
  engine.camera.minAspect = 4.0f / 3.0f;
  AddStarfield();
  Step();
  const size_t objectsAt16By9 = engine.scene().Objects().size();
  struct Case {
    const char* name;
    Vec2 size;
  };
  const Case cases[] = {{"wider", {2560, 1080}},
                        {"narrower than 4:3", {800, 720}},
                        {"portrait", {600, 900}},
                        {"back to 16:9", {1920, 1080}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    engine.camera.screenSize = c.size;
    Step();
    Vec2 bounds = Bounds();
    float margin = dot->size.x;
    constexpr int kBands = 4;
    int columns[kBands] = {}, rows[kBands] = {}, shown = 0;
    for (SpriteRenderer* r : SpriteRenderer::All()) {
      if (!r->IsVisible()) continue;
      Vec2 p = r->transform().Position();
      ASSERT_LE(std::abs(p.x), bounds.x + margin);
      ASSERT_LE(std::abs(p.y), bounds.y);
      auto band = [&](float v, float half) {
        return std::clamp(static_cast<int>((v + half) / (2 * half) * kBands), 0, kBands - 1);
      };
      ++columns[band(p.x, bounds.x)];
      ++rows[band(p.y, bounds.y)];
      ++shown;
    }
    EXPECT_EQ(static_cast<size_t>(shown), starfield->StarCount());
    // As many stars per unit of area as at 16:9 (150 on 19.2 x 10.8).
    float expected = 150 * (bounds.x * bounds.y) / (9.6f * 5.4f);
    EXPECT_NEAR(shown, expected, 2);
    const float mean = static_cast<float>(shown) / kBands;
    for (int b = 0; b < kBands; ++b) {
      EXPECT_GT(columns[b], mean * 0.5f) << "column " << b;
      EXPECT_LT(columns[b], mean * 1.5f) << "column " << b;
      EXPECT_GT(rows[b], mean * 0.5f) << "row " << b;
      EXPECT_LT(rows[b], mean * 1.5f) << "row " << b;
    }
  }
  // Back at 16:9 the same 150 are shown; the rest wait, nothing was destroyed.
  EXPECT_EQ(starfield->StarCount(), 150u);
  EXPECT_GE(engine.scene().Objects().size(), objectsAt16By9);
}

}  // namespace
}  // namespace sv::testing
