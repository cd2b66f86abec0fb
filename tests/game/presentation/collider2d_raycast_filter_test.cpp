#include "game/presentation/collider2d_raycast_filter.h"

#include <gtest/gtest.h>

#include "engine/physics/circle_collider.h"
#include "engine/ui/button.h"
#include "tests/engine/ui/ui_test_support.h"

namespace sv::testing {
namespace {

// A round 200 px button in the middle of a 1920x1080 screen: its touch area is the circle,
// not the square around it.
TEST(Collider2DRaycastFilter, TouchesCountOnlyInsideTheColliderOutline) {
  uitest::UiWorld ui;
  Screen* screen = ui.MakeScreen("screen");
  Image* image = ui.MakeImage("round", &screen->gameObject(), {0, 0}, {200, 200});
  GameObject& round = image->gameObject();
  int clicks = 0;
  round.AddComponent<Button>()->onClick.AddListener([&] { ++clicks; });
  round.AddComponent<CircleCollider>()->radius = 100;
  round.AddComponent<Collider2DRaycastFilter>();
  ui.Frame();

  const Vec2 centre{960, 540};
  ui.Tap(centre + Vec2{90, 90});  // inside the square, outside the circle
  EXPECT_EQ(clicks, 0);
  ui.Tap(centre + Vec2{60, 60});  // inside both
  EXPECT_EQ(clicks, 1);
  ui.Tap(centre + Vec2{-99, 0});  // just inside the rim
  EXPECT_EQ(clicks, 2);
  // The interface's collider stays out of the world's contacts.
  EXPECT_EQ(round.layer, Collider2DRaycastFilter::kUiLayer);
  EXPECT_FALSE(ui.engine.physics().LayersCollide(Collider2DRaycastFilter::kUiLayer, 0));
}

}  // namespace
}  // namespace sv::testing
