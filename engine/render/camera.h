#pragma once
#include "engine/core/vec2.h"

namespace sv {

// The unrotated orthographic main camera. Screen points are pixels from the bottom-left
// corner (y up); viewport points run from (0, 0) bottom-left to (1, 1) top-right.
class Camera {
 public:
  float orthographicSize = 5;  // half the visible height, world units
  // The narrowest shape the world is shown in (width / height). A target narrower than this,
  // a portrait window say, keeps the width of this shape and shows more height instead of
  // cutting the world's width down; 0 always keeps the height.
  float minAspect = 0;
  Vec2 position;
  Vec2 screenSize{1920, 1080};

  float Aspect() const { return screenSize.y > 0 ? screenSize.x / screenSize.y : 1.0f; }
  // Half-width and half-height of the visible area in world units: half the height is
  // orthographicSize, unless the target is narrower than minAspect.
  Vec2 HalfExtents() const {
    float aspect = Aspect();
    if (aspect > 0 && aspect < minAspect)
      return {orthographicSize * minAspect, orthographicSize * minAspect / aspect};
    return {orthographicSize * aspect, orthographicSize};
  }

  // The world point of the target's top-right corner: for a camera on the world origin, the
  // half-width and half-height of what is seen. Read it when needed: the window may change.
  Vec2 TopRightWorldPoint() const { return position + HalfExtents(); }

  Vec2 ViewportToWorldPoint(Vec2 v) const;
  Vec2 WorldToViewportPoint(Vec2 w) const;
  Vec2 ScreenToViewportPoint(Vec2 s) const;
  Vec2 ViewportToScreenPoint(Vec2 v) const;
  Vec2 ScreenToWorldPoint(Vec2 s) const { return ViewportToWorldPoint(ScreenToViewportPoint(s)); }
  Vec2 WorldToScreenPoint(Vec2 w) const { return ViewportToScreenPoint(WorldToViewportPoint(w)); }
};

}  // namespace sv
