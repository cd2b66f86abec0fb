#pragma once
#include "engine/core/vec2.h"

namespace sv {

// The unrotated orthographic main camera. Screen points are pixels from the bottom-left
// corner (y up); viewport points run from (0, 0) bottom-left to (1, 1) top-right.
class Camera {
 public:
  float orthographicSize = 5;  // half the visible height, world units
  Vec2 position;
  Vec2 screenSize{1920, 1080};

  float Aspect() const { return screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f; }
  // Half-width and half-height of the visible area in world units.
  Vec2 HalfExtents() const { return {orthographicSize * Aspect(), orthographicSize}; }

  Vec2 ViewportToWorldPoint(Vec2 v) const;
  Vec2 WorldToViewportPoint(Vec2 w) const;
  Vec2 ScreenToViewportPoint(Vec2 s) const;
  Vec2 ViewportToScreenPoint(Vec2 v) const;
  Vec2 ScreenToWorldPoint(Vec2 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }
  Vec2 WorldToScreenPoint(Vec2 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }
};

}  // namespace sv
