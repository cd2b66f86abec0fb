#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "engine/core/game_object.h"
#include "engine/render/sprite_renderer.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/selectable.h"
#include "engine/ui/ui_parts.h"
#include "flight_fixture.h"

namespace sv::testing {
namespace {

// The scene's ship picture, ship_0, is 150 x 92 px at 100 px per unit.
constexpr Vec2 kShipHalf{0.75f, 0.46f};
constexpr float kEps = 1e-4f;

struct WindowCase {
  const char* name;
  Vec2 size;
};

// From 4:3 to 21:9, narrower than 4:3, portrait, and the sizes players try most.
const WindowCase kWindows[] = {
    {"800x720", {800, 720}},     {"800x600", {800, 600}},     {"1024x768", {1024, 768}},
    {"1280x720", {1280, 720}},   {"1920x1080", {1920, 1080}}, {"2400x1080", {2400, 1080}},
    {"2560x1080", {2560, 1080}}, {"600x900", {600, 900}},     {"400x1000", {400, 1000}},
};

// The window changes the way the renderer reports it between two frames.
void Resize(FlightFixture& f, Vec2 size) {
  f.engine.camera.screenSize = size;
}

// Whether the whole ship is inside the limits of the play area as it is now.
::testing::AssertionResult ShipInside(FlightFixture& f) {
  Vec2 bounds = f.engine.camera.TopRightWorldPoint();
  Vec2 p = f.ShipPosition();
  if (std::abs(p.x) <= bounds.x - kShipHalf.x + kEps &&
      std::abs(p.y) <= bounds.y - kShipHalf.y + kEps)
    return ::testing::AssertionSuccess();
  return ::testing::AssertionFailure() << "ship at (" << p.x << ", " << p.y << ") in a view of ±("
                                       << bounds.x << ", " << bounds.y << ")";
}

TEST(PlayAreaResize, TheShipCanNeverBeDraggedOrLeftOutsideTheNewPlayArea) {
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE(c.name);
    FlightFixture f;
    f.StartRun();
    f.Controller().SetInvincible(true);  // nothing ends the flight early
    // Into the top-right corner of the 16:9 view, the finger held far beyond it.
    Vec2 finger = f.ShipPosition();
    f.Press(finger);
    f.driver.Step();
    f.Move(finger + Vec2{40, 40});
    f.driver.Run(150);
    ASSERT_NEAR(f.ShipPosition().x, 9.6f - kShipHalf.x, kEps);

    // The next frame already flies in the new window: limits and ship both.
    Resize(f, c.size);
    f.driver.Step();
    Vec2 bounds = f.engine.camera.TopRightWorldPoint();
    EXPECT_EQ(f.Controller().ScreenBounds(), bounds);
    EXPECT_TRUE(ShipInside(f));

    // Dragging on toward the corner holds the ship at the new corner, not beyond it.
    f.Move(finger + Vec2{60, 60});
    f.driver.Run(120);
    EXPECT_TRUE(ShipInside(f));
    EXPECT_NEAR(f.ShipPosition().x, bounds.x - kShipHalf.x, kEps);
    EXPECT_NEAR(f.ShipPosition().y, bounds.y - kShipHalf.y, kEps);

    // And the far corner the other way.
    f.Move(finger - Vec2{60, 60});
    f.driver.Run(300);
    EXPECT_TRUE(ShipInside(f));
    EXPECT_NEAR(f.ShipPosition().x, kShipHalf.x - bounds.x, kEps);
    EXPECT_NEAR(f.ShipPosition().y, kShipHalf.y - bounds.y, kEps);

    // Back to a 16:9 window mid-drag: still inside.
    Resize(f, {1280, 720});
    f.driver.Step();
    EXPECT_TRUE(ShipInside(f));
  }
}

// Every shown button of the shown screens, with the rectangle it covers on the target.
std::vector<std::pair<std::string, Rect>> ShownButtons(Engine& engine) {
  std::vector<std::pair<std::string, Rect>> out;
  for (const auto& o : engine.scene().Objects()) {
    if (o->IsDestroyed() || !o->ActiveInHierarchy()) continue;
    const UiParts& parts = UiParts::Of(*o);
    if (parts.selectables.empty() || !parts.rect) continue;
    bool enabled = std::any_of(parts.selectables.begin(), parts.selectables.end(),
                               [](const Selectable* s) { return s->IsActiveAndEnabled(); });
    bool onShownScreen = false;
    for (GameObject* up = o.get(); up; up = up->transform.Parent()) {
      if (const Screen* s = UiParts::Of(*up).screen; s && s->IsShown()) onShownScreen = true;
    }
    if (enabled && onShownScreen) out.emplace_back(o->name, parts.rect->ScreenRect());
  }
  return out;
}

void ExpectEverythingInView(FlightFixture& f, Vec2 size, const char* moment) {
  SCOPED_TRACE(moment);
  for (const Screen* s : Screen::ShownIn(f.engine)) {
    EXPECT_EQ(s->TargetSize(), size);
    EXPECT_FLOAT_EQ(s->ScaleFactor(), std::min(size.x / 1920, size.y / 1080));
  }
  std::vector<std::pair<std::string, Rect>> buttons = ShownButtons(f.engine);
  EXPECT_FALSE(buttons.empty());
  for (const auto& [name, r] : buttons) {
    EXPECT_GE(r.x, -0.5f) << name;
    EXPECT_GE(r.y, -0.5f) << name;
    EXPECT_LE(r.x + r.w, size.x + 0.5f) << name;
    EXPECT_LE(r.y + r.h, size.y + 0.5f) << name;
  }
  // The ship is the one thing of the world that must always be seen.
  Rect ship = f.Ship().GetComponent<SpriteRenderer>()->Bounds();
  Vec2 bounds = f.engine.camera.TopRightWorldPoint();
  EXPECT_GE(ship.x, -bounds.x - kEps);
  EXPECT_LE(ship.x + ship.w, bounds.x + kEps);
  EXPECT_GE(ship.y, -bounds.y - kEps);
  EXPECT_LE(ship.y + ship.h, bounds.y + kEps);
}

TEST(PlayAreaResize, ScreensTheMenuShipAndTheRunFollowAResizeInTheSameFrame) {
  for (const WindowCase& c : kWindows) {
    SCOPED_TRACE(c.name);
    FlightFixture f;
    f.driver.Step();
    Resize(f, c.size);
    f.driver.Step();
    ExpectEverythingInView(f, c.size, "menu");
    f.StartRun();
    Resize(f, {1280, 720});
    f.driver.Step();
    Resize(f, c.size);
    f.driver.Step();
    ExpectEverythingInView(f, c.size, "run");
  }
}

}  // namespace
}  // namespace sv::testing
