/*
 * Checks the exact overlap test between two shapes, along with their bounds and point containment.
 * The cases run from a table that gives two shapes and the expected answer, and one loop tries
 * each in both orders. Distances are chosen close to the boundary, so a small error in the
 * geometry flips a result.
 */
#include "engine/physics/narrow_phase.h"

#include <gtest/gtest.h>

#include <string>

namespace sv {
namespace {

// One row of the table. For example, a circle at (0.65, 0.65) is 0.212 from the box corner (0.5,
// 0.5) and misses it with radius 0.2, while one at (0.6, 0.6) is 0.141 away and hits. Shapes whose
// edges just touch count as overlapping.
struct OverlapCase {
  std::string name;
  Shape a;
  Shape b;
  bool overlap;
};

// Every case but the plain ones has overlapping bounding boxes, so only the exact outline
// test can tell them apart.
const OverlapCase kCases[] = {
    {"boxes side by side, apart", Shape::Box({0, 0}, {1, 1}, 0), Shape::Box({1.1f, 0}, {1, 1}, 0),
     false},
    {"boxes side by side, overlapping", Shape::Box({0, 0}, {1, 1}, 0),
     Shape::Box({0.9f, 0}, {1, 1}, 0), true},
    {"boxes with edges just touching", Shape::Box({0, 0}, {1, 1}, 0), Shape::Box({1, 0}, {1, 1}, 0),
     true},
    {"diagonal bar passes beside a small box", Shape::Box({0, 0}, {2, 0.2f}, 45),
     Shape::Box({0.6f, -0.6f}, {0.2f, 0.2f}, 0), false},
    {"diagonal bar crosses a small box", Shape::Box({0, 0}, {2, 0.2f}, 45),
     Shape::Box({0.5f, 0.5f}, {0.2f, 0.2f}, 0), true},
    {"parallel diagonal bars a little apart", Shape::Box({0, 0}, {2, 0.2f}, 45),
     Shape::Box({0.3f, -0.3f}, {2, 0.2f}, 45), false},
    {"parallel diagonal bars overlapping", Shape::Box({0, 0}, {2, 0.2f}, 45),
     Shape::Box({0.05f, -0.05f}, {2, 0.2f}, 45), true},
    {"turned box's edge short of a corner", Shape::Box({0, 0}, {1, 1}, 0),
     Shape::Box({1.1f, 1.1f}, {1, 1}, 45), false},
    {"corner pokes through a turned box's edge", Shape::Box({0, 0}, {1, 1}, 0),
     Shape::Box({0.85f, 0.85f}, {1, 1}, 45), true},
    {"crossed bars", Shape::Box({0, 0}, {3, 0.1f}, 30), Shape::Box({0, 0}, {3, 0.1f}, 120), true},
    {"circles apart", Shape::Circle({0, 0}, 0.5f), Shape::Circle({1.01f, 0}, 0.5f), false},
    {"circles overlapping", Shape::Circle({0, 0}, 0.5f), Shape::Circle({0.99f, 0}, 0.5f), true},
    {"circle beyond a box corner", Shape::Circle({0.65f, 0.65f}, 0.2f),
     Shape::Box({0, 0}, {1, 1}, 0), false},
    {"circle over a box corner", Shape::Circle({0.6f, 0.6f}, 0.2f), Shape::Box({0, 0}, {1, 1}, 0),
     true},
    {"circle beside a turned box's edge", Shape::Circle({0.5f, 0.5f}, 0.1f),
     Shape::Box({0, 0}, {1, 1}, 45), false},
    {"circle on a turned box's edge", Shape::Circle({0.41f, 0.41f}, 0.1f),
     Shape::Box({0, 0}, {1, 1}, 45), true},
    {"circle at a turned box's corner", Shape::Circle({0.8f, 0}, 0.1f),
     Shape::Box({0, 0}, {1, 1}, 45), true},
    {"circle inside a box", Shape::Circle({0.1f, 0}, 0.1f), Shape::Box({0, 0}, {2, 2}, 10), true},
    {"box inside a circle", Shape::Box({0, 0}, {0.1f, 0.1f}, 20), Shape::Circle({0, 0}, 3), true},
};

TEST(NarrowPhase, OutlinesOverlapExactlyInEitherOrder) {
  for (const OverlapCase& c : kCases) {
    EXPECT_EQ(ShapesOverlap(c.a, c.b), c.overlap) << c.name;
    EXPECT_EQ(ShapesOverlap(c.b, c.a), c.overlap) << c.name << " (swapped)";
    // Bounds may overlap or not when the outlines are apart, so they are only checked for shapes
    // that do overlap. Bounds that failed to meet there would hide a real contact from any search
    // that starts with them.
    if (!c.overlap) continue;
    EXPECT_TRUE(c.a.Bounds().Overlaps(c.b.Bounds())) << c.name << ": bounds must cover outlines";
  }
}

TEST(NarrowPhase, BoundsAndContainmentFollowTheTurn) {
  // A quarter turn makes the 2 by 0.2 bar 0.2 wide and 2 tall around (1, 2). The point (1.5, 2)
  // would be inside if the turn were ignored.
  Shape bar = Shape::Box({1, 2}, {2, 0.2f}, 90);
  Aabb b = bar.Bounds();
  EXPECT_NEAR(b.min.x, 0.9f, 1e-5f);
  EXPECT_NEAR(b.max.x, 1.1f, 1e-5f);
  EXPECT_NEAR(b.min.y, 1.0f, 1e-5f);
  EXPECT_NEAR(b.max.y, 3.0f, 1e-5f);
  EXPECT_TRUE(bar.Contains({1, 2.9f}));
  EXPECT_FALSE(bar.Contains({1.5f, 2}));

  Shape diamond = Shape::Box({0, 0}, {1, 1}, 45);
  // The turned unit box reaches 0.707 along the axis, just past 0.68.
  EXPECT_TRUE(diamond.Contains({0.68f, 0}));
  EXPECT_FALSE(diamond.Contains({0.45f, 0.45f}));  // inside the bounds, outside the outline
  // 0.7 squared twice is 0.98, inside radius 1; 0.72 squared twice is about 1.04, outside.
  EXPECT_TRUE(Shape::Circle({0, 0}, 1).Contains({0.7f, 0.7f}));
  EXPECT_FALSE(Shape::Circle({0, 0}, 1).Contains({0.72f, 0.72f}));
}

}  // namespace
}  // namespace sv
