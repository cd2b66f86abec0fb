/*
 * Small value types for 2D vectors, colours and rectangles, with the arithmetic that works on
 * them. Operations return new values, except the compound assignments, which change their left
 * side. Rotate takes degrees and converts to radians itself. Equality compares floats exactly, so
 * results reached by different calculations may differ through rounding.
 */
#pragma once
#include <cmath>

namespace sv {

// A 2D vector in world units (or pixels, where a caller says so).
struct Vec2 {
  float x = 0;
  float y = 0;

  constexpr Vec2() = default;
  constexpr Vec2(float x_, float y_) : x(x_), y(y_) {}

  constexpr Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vec2 operator-() const { return {-x, -y}; }
  constexpr Vec2 operator*(float s) const { return {x * s, y * s}; }
  constexpr Vec2 operator/(float s) const { return {x / s, y / s}; }
  constexpr Vec2& operator+=(Vec2 o) {
    x += o.x;
    y += o.y;
    return *this;
  }
  constexpr Vec2& operator-=(Vec2 o) {
    x -= o.x;
    y -= o.y;
    return *this;
  }
  constexpr Vec2& operator*=(float s) {
    x *= s;
    y *= s;
    return *this;
  }
  constexpr bool operator==(const Vec2&) const = default;

  float Length() const { return std::sqrt(x * x + y * y); }
  // Skips the square root; compare it with a squared distance.
  constexpr float SqrLength() const { return x * x + y * y; }
  Vec2 Normalized() const {
    float len = Length();
    // Dividing by a zero length would give NaN, so a vector this short becomes (0, 0).
    return len > 1e-6f ? Vec2{x / len, y / len} : Vec2{};
  }
  static constexpr float Dot(Vec2 a, Vec2 b) { return a.x * b.x + a.y * b.y; }
  // Positive when b lies counter-clockwise from a: (1, 0) and (0, 1) give 1.
  static constexpr float Cross(Vec2 a, Vec2 b) { return a.x * b.y - a.y * b.x; }
  static float Distance(Vec2 a, Vec2 b) { return (a - b).Length(); }
  // Moves from `current` towards `target` by at most `maxStep`, never past it.
  static Vec2 MoveTowards(Vec2 current, Vec2 target, float maxStep) {
    Vec2 d = target - current;
    float dist = d.Length();
    // Returning the target itself lands on it exactly and avoids dividing by a zero distance. From
    // (0, 0) to (3, 4) with maxStep 2, dist is 5 and the result is (1.2, 1.6).
    if (dist <= maxStep || dist < 1e-9f) return target;
    return current + d / dist * maxStep;
  }
  // t is not clamped: values outside 0 to 1 extrapolate beyond a or b.
  static constexpr Vec2 Lerp(Vec2 a, Vec2 b, float t) { return a + (b - a) * t; }
};

inline constexpr Vec2 operator*(float s, Vec2 v) {
  return v * s;
}

inline constexpr float kPi = 3.14159265358979323846f;
inline constexpr float kDegToRad = kPi / 180.0f;
inline constexpr float kRadToDeg = 180.0f / kPi;

// Rotates `v` by `degrees` counter-clockwise.
inline Vec2 Rotate(Vec2 v, float degrees) {
  if (degrees == 0) return v;  // most objects never turn: no trigonometry for them
  float r = degrees * kDegToRad;
  float c = std::cos(r), s = std::sin(r);
  return {v.x * c - v.y * s, v.x * s + v.y * c};
}

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr bool operator==(const Color&) const = default;
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
  static constexpr Color Lerp(Color a, Color b, float t) {
    return {a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
            a.a + (b.a - a.a) * t};
  }
};

// An axis-aligned rectangle: min corner and size.
struct Rect {
  float x = 0, y = 0, w = 0, h = 0;
  constexpr bool Contains(Vec2 p) const {
    // All four edges count as inside, so rectangles sharing an edge both contain its points.
    return p.x >= x && p.x <= x + w && p.y >= y && p.y <= y + h;
  }
  constexpr bool operator==(const Rect&) const = default;
};

}  // namespace sv
