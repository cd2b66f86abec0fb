#include "platform/headless/flight_planner.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace sv {
namespace {

// A ship at the left of a 16 x 9 play area, its gun firing one lane straight ahead.
FlightView Calm() {
  FlightView view;
  view.ship = {-4, 0};
  view.shipHalf = {0.54f, 0.2f};
  view.limit = {7, 4};
  return view;
}

void AddTarget(FlightView& view, Vec2 at, float health = 20, float speed = 2) {
  Mover m{at, {-speed, 0}, {0.4f, 0.4f}};
  view.threats.Add(m);
  view.targets.push_back(
      {static_cast<int>(view.threats.Movers().size()) - 1, at, m.velocity, m.half, health});
}

TEST(ThreatMap, FindsTheFirstContactAlongTheWholePath) {
  const Vec2 ship{0, 0}, half{0.5f, 0.2f};
  struct Case {
    const char* what;
    Vec2 to;  // where the ship flies
    Mover mover;
    bool hit;
    float when;  // seconds, when hit
  };
  const Case cases[] = {
      {"head on while holding still", ship, {{5, 0}, {-5, 0}, {0.1f, 0.1f}}, true, 0.88f},
      {"in another lane", ship, {{5, 2}, {-5, 0}, {0.1f, 0.1f}}, false, 0},
      {"crossing the way up, not the spot",
       {0, 3},
       {{1.2f, 1.5f}, {-8, 0}, {0.1f, 0.1f}},
       true,
       0.1f},
      {"the spot reached before the bullet comes",
       {0, 3},
       {{5, 0}, {-5, 0}, {0.1f, 0.1f}},
       false,
       0},
      {"flying into the lane of an asteroid", {0, 2}, {{4, 2}, {-3, 0}, {0.5f, 0.5f}}, true, 1.0f},
      {"behind the ship, flying away", ship, {{-2, 0}, {-5, 0}, {0.1f, 0.1f}}, false, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ShipPath path{ship, c.to, 12};
    std::optional<float> t = FirstContact(path, half, c.mover, 0, 1.8f);
    ASSERT_EQ(t.has_value(), c.hit);
    if (c.hit) {
      EXPECT_NEAR(*t, c.when, 0.02f);
    }
  }
}

TEST(FlightPlanner, LinesUpWithATargetInReach) {
  FlightView view = Calm();
  AddTarget(view, {3, 2.5f});
  FlightPlanner::Plan plan = FlightPlanner::Choose(view, std::nullopt);
  EXPECT_TRUE(FlightPlanner::LinedUp(view, plan.to, view.targets[0]))
      << "went to " << plan.to.y << " for a target at 2.5";
  // With two lanes abreast the ship lines one of them up, not its own centre.
  view.lanes = {0.5f, -0.5f};
  plan = FlightPlanner::Choose(view, std::nullopt);
  EXPECT_TRUE(FlightPlanner::LinedUp(view, plan.to, view.targets[0]));
  EXPECT_NEAR(std::fabs(plan.to.y - 2.5f), 0.5f, 0.3f);
}

TEST(FlightPlanner, AvoidsABulletOnTheWayToATarget) {
  FlightView view = Calm();
  AddTarget(view, {3, 3});
  ShipPath straight{view.ship, FlightPlanner::Choose(view, std::nullopt).to, view.speed};
  // A bullet that crosses that way just as the ship would.
  float mid = 1.5f;
  float tMid = ShipPath{view.ship, {view.ship.x, mid}, view.speed}.ArrivalTime();
  view.threats.Add({{view.ship.x + 6 * tMid + 0.3f, mid}, {-6, 0}, {0.11f, 0.11f}});
  ASSERT_TRUE(view.threats.FirstHit(straight, view.shipHalf).has_value())
      << "the fixture's bullet must cross the straight way";
  FlightPlanner::Plan plan = FlightPlanner::Choose(view, std::nullopt);
  EXPECT_FALSE(view.threats.FirstHit({view.ship, plan.to, view.speed}, view.shipHalf))
      << "went to " << plan.to.x << ", " << plan.to.y;
}

TEST(FlightPlanner, DodgesAnAsteroidByEitherAxis) {
  FlightView view = Calm();
  view.threats.Add({{-1.5f, 0}, {-4, 0}, {0.9f, 0.9f}});
  FlightPlanner::Plan plan = FlightPlanner::Choose(view, std::nullopt);
  EXPECT_FALSE(view.threats.FirstHit({view.ship, plan.to, view.speed}, view.shipHalf));
  EXPECT_EQ(plan.danger, 0) << "a clear spot was within reach";
}

// A pickup drifting toward the ship is met in its lane when the way is clear, and left when
// something that can hit the ship is on the way or in that lane. (A single rock the ship can
// fly round is no reason to leave it: the walls of rock here cannot be flown round.)
TEST(FlightPlanner, TakesAPickupOnlyWhenSafe) {
  struct Case {
    const char* what;
    std::vector<Mover> threats;
    bool takes;
  };
  const Case cases[] = {
      {"a clear way", {}, true},
      {"rocks all along the pickup's lane", {{{0, 2.6f}, {-2, 0}, {8, 0.5f}}}, false},
      {"a long rock across the way up", {{{-3.5f, 1.3f}, {-2, 0}, {3.5f, 0.5f}}}, false},
      {"a bullet in another lane", {{{2, -3}, {-6, 0}, {0.11f, 0.11f}}}, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    FlightView view = Calm();
    view.pickups.push_back({{4, 2.5f}, {-5, 0}, {0.3f, 0.3f}});
    for (const Mover& m : c.threats) view.threats.Add(m);
    FlightPlanner::Plan plan = FlightPlanner::Choose(view, std::nullopt);
    bool inLane = std::fabs(plan.to.y - 2.5f) < 0.3f + view.shipHalf.y * 0.8f;
    EXPECT_EQ(inLane, c.takes) << "went to " << plan.to.x << ", " << plan.to.y << " at a danger of "
                               << plan.danger;
    if (!c.takes) {
      EXPECT_FALSE(view.threats.FirstHit({view.ship, plan.to, view.speed}, view.shipHalf));
    }
  }
}

TEST(FlightPlanner, LeavesALinedUpTargetThatWillNotDieInTime) {
  FlightView view = Calm();
  view.ship = {-4, 1};
  // Tough and close: it reaches the ship long before the gun can destroy it.
  AddTarget(view, {-0.5f, 1}, 5000, 3);
  FlightPlanner::Plan plan = FlightPlanner::Choose(view, std::nullopt);
  EXPECT_FALSE(view.threats.FirstHit({view.ship, plan.to, view.speed}, view.shipHalf));
  // A weak one at the same place is shot down where the ship is.
  view.targets[0].health = 5;
  plan = FlightPlanner::Choose(view, std::nullopt);
  EXPECT_TRUE(FlightPlanner::LinedUp(view, plan.to, view.targets[0]));
}

}  // namespace
}  // namespace sv
