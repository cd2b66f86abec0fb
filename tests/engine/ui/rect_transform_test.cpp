#include "engine/ui/rect_transform.h"

#include <gtest/gtest.h>

#include "tests/engine/ui/ui_test_support.h"

namespace sv {
namespace {

using uitest::ExpectRect;
using uitest::UiWorld;

struct AnchorCase {
  const char* name;
  Vec2 anchorMin, anchorMax, pivot, position, sizeDelta;
  Rect at1080p;   // screen px, y up, in a 1920x1080 window
  Rect atWide;    // in a 2400x1080 window (a phone wider than 16:9)
  Rect atTablet;  // in a 1440x1080 window (4:3: the reference width fits, scale 0.75)
};

TEST(RectTransform, AnchorsFollowTheWindow) {
  const AnchorCase cases[] = {
      {"centred",
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0.5f, 0.5f},
       {0, 0},
       {200, 100},
       {860, 490, 200, 100},
       {1100, 490, 200, 100},
       {645, 502.5f, 150, 75}},
      {"top-right corner",
       {1, 1},
       {1, 1},
       {1, 1},
       {-20, -20},
       {100, 50},
       {1800, 1010, 100, 50},
       {2280, 1010, 100, 50},
       {1350, 1027.5f, 75, 37.5f}},
      {"bottom-left corner",
       {0, 0},
       {0, 0},
       {0, 0},
       {10, 10},
       {100, 50},
       {10, 10, 100, 50},
       {10, 10, 100, 50},
       {7.5f, 7.5f, 75, 37.5f}},
      {"top bar stretched",
       {0, 1},
       {1, 1},
       {0.5f, 1},
       {0, 0},
       {-40, 120},
       {20, 960, 1880, 120},
       {20, 960, 2360, 120},
       {15, 990, 1410, 90}},
      {"full screen inset",
       {0, 0},
       {1, 1},
       {0.5f, 0.5f},
       {0, 0},
       {-100, -100},
       {50, 50, 1820, 980},
       {50, 50, 2300, 980},
       {37.5f, 37.5f, 1365, 1005}},
  };
  const Vec2 windows[] = {{1920, 1080}, {2400, 1080}, {1440, 1080}};
  for (int w = 0; w < 3; ++w) {
    UiWorld world(windows[w]);
    Screen* screen = world.MakeScreen("Hud");
    for (const AnchorCase& c : cases) {
      SCOPED_TRACE(std::string(c.name) + " in window " + std::to_string(w));
      RectTransform* rt = world.MakeRect(c.name, &screen->gameObject(), c.position, c.sizeDelta);
      rt->anchorMin = c.anchorMin;
      rt->anchorMax = c.anchorMax;
      rt->pivot = c.pivot;
      const Rect& want = w == 0 ? c.at1080p : w == 1 ? c.atWide : c.atTablet;
      ExpectRect(rt->ScreenRect(), want);
    }
  }
}

TEST(RectTransform, ScreenScaleKeepsTheReferenceInside) {
  struct Window {
    Vec2 size;
    float scale;
    Vec2 canvas;
  };
  const Window windows[] = {{{1920, 1080}, 1, {1920, 1080}},
                            {{3840, 2160}, 2, {1920, 1080}},
                            {{2400, 1080}, 1, {2400, 1080}},
                            {{1440, 1080}, 0.75f, {1920, 1440}},
                            {{960, 540}, 0.5f, {1920, 1080}}};
  for (const Window& w : windows) {
    UiWorld world(w.size);
    Screen* screen = world.MakeScreen("S");
    EXPECT_FLOAT_EQ(screen->ScaleFactor(), w.scale);
    EXPECT_NEAR(screen->CanvasSize().x, w.canvas.x, 1e-3f);
    EXPECT_NEAR(screen->CanvasSize().y, w.canvas.y, 1e-3f);
  }
}

TEST(RectTransform, NestedElementsRotationAndScale) {
  UiWorld world;
  Screen* screen = world.MakeScreen("S");
  RectTransform* panel = world.MakeRect("Panel", &screen->gameObject(), {100, 0}, {400, 200});
  RectTransform* child = world.MakeRect("Child", &panel->gameObject(), {0, 0}, {0, 0});
  child->anchorMin = {0, 0};
  child->anchorMax = {0.5f, 1};  // left half of the panel
  child->pivot = {0, 0};
  ExpectRect(child->ScreenRect(), {860, 440, 200, 200});
  // Doubling the panel's scale doubles the child about the panel's pivot.
  panel->transform().localScale = {2, 2};
  ExpectRect(child->ScreenRect(), {660, 340, 400, 400});
  // A quarter turn of the panel swings the child's left-half box upward.
  panel->transform().localScale = {1, 1};
  panel->transform().localRotation = 90;
  ExpectRect(child->ScreenRect(), {960, 340, 200, 200});
  auto local = child->ScreenToLocal({1060, 440});
  ASSERT_TRUE(local.has_value());
  EXPECT_NEAR(local->x, 100, 1e-3f);
  EXPECT_NEAR(local->y, 100, 1e-3f);
  panel->transform().localScale = {0, 1};
  EXPECT_FALSE(child->ContainsScreenPoint({960, 540}));
  EXPECT_FALSE(child->ScreenToLocal({960, 540}).has_value());
}

TEST(RectTransform, TransformFollowsTheLayoutAndKeepsMoves) {
  UiWorld world({3840, 2160});
  Screen* screen = world.MakeScreen("S");
  RectTransform* rt = world.MakeRect("Item", &screen->gameObject(), {100, 50}, {10, 10});
  world.Frame();
  // The world position of an element is its pivot in screen pixels.
  EXPECT_EQ(rt->transform().Position(), (Vec2{1920 + 200, 1080 + 100}));
  EXPECT_EQ(rt->transform().localPosition, (Vec2{100, 50}));
  // A move through the Transform becomes a move of the anchored position...
  rt->transform().Translate({20, -40});  // screen pixels
  EXPECT_EQ(rt->AnchoredPosition(), (Vec2{110, 30}));
  world.Frame();
  EXPECT_EQ(rt->anchoredPosition, (Vec2{110, 30}));
  // ...and a moved anchor moves the Transform at the next layout.
  rt->anchorMin = rt->anchorMax = {1, 0.5f};
  world.Frame();
  EXPECT_EQ(rt->transform().localPosition, (Vec2{960 + 110, 30}));
  // Placing by local position keeps the anchors and sets the anchored position.
  rt->SetLocalPosition({0, 0});
  EXPECT_EQ(rt->AnchoredPosition(), (Vec2{-960, 0}));
  rt->TranslateScreen({200, 0});
  EXPECT_EQ(rt->AnchoredPosition(), (Vec2{-860, 0}));
}

TEST(RectTransform, ObjectSpawnedAnywhereTakesItsLayout) {
  UiWorld world;
  Screen* screen = world.MakeScreen("S");
  GameObject* item = world.engine.scene().Spawn(
      [](GameObject& root) {
        auto* rt = root.AddComponent<RectTransform>();
        rt->anchoredPosition = {5, 6};
      },
      {1234, 567}, 0, &screen->gameObject());
  auto* rt = item->GetComponent<RectTransform>();
  EXPECT_EQ(rt->AnchoredPosition(), (Vec2{5, 6}));
  EXPECT_EQ(item->transform.Position(), (Vec2{965, 546}));
}

}  // namespace
}  // namespace sv
