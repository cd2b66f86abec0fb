#pragma once
#include <cmath>

#include "engine/core/vec2.h"

namespace sv {

// An axis-aligned box in world units, by its corners. Touching edges count as overlapping.
struct Aabb {
  Vec2 min;
  Vec2 max;

  constexpr bool Overlaps(const Aabb& o) const {
    return min.x <= o.max.x && o.min.x <= max.x && min.y <= o.max.y && o.min.y <= max.y;
  }
  constexpr bool Contains(Vec2 p) const {
    return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y;
  }
  constexpr Vec2 Center() const { return (min + max) * 0.5f; }
  constexpr Vec2 Size() const { return max - min; }
  // False for boxes with a NaN or infinite corner, which no grid cell can hold.
  bool IsFinite() const {
    // x - x is 0 for every finite x and NaN for an infinity or a NaN, which then spreads.
    return (min.x - min.x) + (min.y - min.y) + (max.x - max.x) + (max.y - max.y) == 0;
  }
  static constexpr Aabb Around(Vec2 center, Vec2 halfExtents) {
    return {center - halfExtents, center + halfExtents};
  }
};

}  // namespace sv
