#include "engine/physics/narrow_phase.h"

#include <algorithm>
#include <cmath>

namespace sv {

Shape Shape::Box(Vec2 center, Vec2 size, float degrees) {
  return BoxWithAxis(center, {std::fabs(size.x) * 0.5f, std::fabs(size.y) * 0.5f},
                     Rotate({1, 0}, degrees));
}

Shape Shape::Circle(Vec2 center, float radius) {
  Shape s;
  s.kind = Kind::Circle;
  s.center = center;
  s.radius = std::fabs(radius);
  return s;
}

bool Shape::Contains(Vec2 point) const {
  Vec2 d = point - center;
  if (kind == Kind::Circle) return d.SqrLength() <= radius * radius;
  return std::fabs(Vec2::Dot(d, axis)) <= half.x && std::fabs(Vec2::Dot(d, AxisY())) <= half.y;
}

namespace {
// Half the length of the box's shadow on the unit axis `l`.
float Reach(const Shape& box, Vec2 l) {
  return box.half.x * std::fabs(Vec2::Dot(box.axis, l)) +
         box.half.y * std::fabs(Vec2::Dot(box.AxisY(), l));
}

bool SeparatedOn(const Shape& a, const Shape& b, Vec2 l, Vec2 d) {
  return std::fabs(Vec2::Dot(d, l)) > Reach(a, l) + Reach(b, l);
}
}  // namespace

bool BoxesOverlap(const Shape& a, const Shape& b) {
  Vec2 d = b.center - a.center;
  // Two rectangles are apart exactly when one of their four edge normals separates them.
  return !(SeparatedOn(a, b, a.axis, d) || SeparatedOn(a, b, a.AxisY(), d) ||
           SeparatedOn(a, b, b.axis, d) || SeparatedOn(a, b, b.AxisY(), d));
}

bool CirclesOverlap(const Shape& a, const Shape& b) {
  float r = a.radius + b.radius;
  return (b.center - a.center).SqrLength() <= r * r;
}

bool CircleOverlapsBox(const Shape& circle, const Shape& box) {
  Vec2 d = circle.center - box.center;
  // The circle's centre in the box's frame, then the box's closest point to it.
  float lx = Vec2::Dot(d, box.axis);
  float ly = Vec2::Dot(d, box.AxisY());
  float cx = std::clamp(lx, -box.half.x, box.half.x);
  float cy = std::clamp(ly, -box.half.y, box.half.y);
  float dx = lx - cx, dy = ly - cy;
  return dx * dx + dy * dy <= circle.radius * circle.radius;
}

bool ShapesOverlap(const Shape& a, const Shape& b) {
  bool aCircle = a.kind == Shape::Kind::Circle;
  bool bCircle = b.kind == Shape::Kind::Circle;
  if (aCircle && bCircle) return CirclesOverlap(a, b);
  if (aCircle) return CircleOverlapsBox(a, b);
  if (bCircle) return CircleOverlapsBox(b, a);
  return BoxesOverlap(a, b);
}

}  // namespace sv
