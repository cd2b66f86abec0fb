#pragma once
#include <cmath>

#include "engine/core/vec2.h"
#include "engine/physics/aabb.h"

namespace sv {

// A collider's outline in world space: an oriented box or a circle. Touching outlines
// count as overlapping, the same as for Aabb.
struct Shape {
  enum class Kind { Box, Circle };
  Kind kind = Kind::Box;
  Vec2 center;
  Vec2 axis{1, 0};  // the box's local +x in the world, unit length
  Vec2 half;        // the box's half extents along axis and its perpendicular
  float radius = 0;

  // A box of full `size` turned by `degrees` counter-clockwise about its centre.
  static Shape Box(Vec2 center, Vec2 size, float degrees);
  static Shape BoxWithAxis(Vec2 center, Vec2 half, Vec2 unitAxis) {
    Shape s;
    s.kind = Kind::Box;
    s.center = center;
    s.axis = unitAxis;
    s.half = half;
    return s;
  }
  static Shape Circle(Vec2 center, float radius);

  // The box's local +y in the world.
  Vec2 AxisY() const { return {-axis.y, axis.x}; }
  // Every collider's every fixed step asks for this: kept in the header.
  Aabb Bounds() const {
    if (kind == Kind::Circle) return Aabb::Around(center, {radius, radius});
    float ex = std::fabs(axis.x) * half.x + std::fabs(axis.y) * half.y;
    float ey = std::fabs(axis.y) * half.x + std::fabs(axis.x) * half.y;
    return Aabb::Around(center, {ex, ey});
  }
  bool Contains(Vec2 point) const;
};

// Exact overlap tests: separating axes for two boxes, closest point for a circle and a box.
bool BoxesOverlap(const Shape& a, const Shape& b);
bool CirclesOverlap(const Shape& a, const Shape& b);
bool CircleOverlapsBox(const Shape& circle, const Shape& box);
// Any pair of shapes.
bool ShapesOverlap(const Shape& a, const Shape& b);

}  // namespace sv
