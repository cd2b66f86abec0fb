#pragma once
#include "engine/core/vec2.h"

namespace sv {

// A 2D affine map p -> (a*x + c*y + tx, b*x + d*y + ty): how an interface element's local
// units land on the screen.
struct UiAffine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;

  Vec2 Apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The map of a direction (no translation).
  Vec2 ApplyVector(Vec2 v) const { return {a * v.x + c * v.y, b * v.x + d * v.y}; }
  // this ∘ other: apply `other` first.
  UiAffine operator*(const UiAffine& o) const {
    return {a * o.a + c * o.b, b * o.a + d * o.b,        a * o.c + c * o.d,
            b * o.c + d * o.d, a * o.tx + c * o.ty + tx, b * o.tx + d * o.ty + ty};
  }
  float Determinant() const { return a * d - b * c; }
  // False when the map squashes everything onto a line or a point.
  bool Invertible() const { return Determinant() > 1e-12f || Determinant() < -1e-12f; }
  UiAffine Inverse() const {
    float det = Determinant();
    if (!Invertible()) return {0, 0, 0, 0, 0, 0};
    float ia = d / det, ib = -b / det, ic = -c / det, id = a / det;
    return {ia, ib, ic, id, -(ia * tx + ic * ty), -(ib * tx + id * ty)};
  }
  // Uniform scale of the map (the square root of its area factor).
  float Scale() const {
    float det = Determinant();
    return std::sqrt(det < 0 ? -det : det);
  }
  bool AxisAligned() const { return b == 0 && c == 0; }

  static UiAffine Translation(Vec2 t) { return {1, 0, 0, 1, t.x, t.y}; }
  static UiAffine Scaling(Vec2 s) { return {s.x, 0, 0, s.y, 0, 0}; }
  static UiAffine Rotation(float degrees) {
    if (degrees == 0) return {};
    float r = degrees * kDegToRad;
    float co = std::cos(r), si = std::sin(r);
    return {co, si, -si, co, 0, 0};
  }
};

}  // namespace sv
