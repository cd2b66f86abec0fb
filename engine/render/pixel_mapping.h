#pragma once
#include "engine/core/vec2.h"
#include "engine/render/camera.h"

namespace sv {

// Maps points of a y-up space (the world, or reference-screen points) to target pixels, origin
// top-left and y down: pixel = (p.x * scale + offset.x, offset.y - p.y * scale).
struct PixelMapping {
  float scale = 1;
  Vec2 offset;

  Vec2 Map(Vec2 p) const { return {p.x * scale + offset.x, offset.y - p.y * scale}; }

  // The world as the camera shows it on a target of camera.screenSize pixels.
  static PixelMapping ForCamera(const Camera& camera) {
    Vec2 half = camera.HalfExtents();
    float s = half.y > 0 ? camera.screenSize.y / (2 * half.y) : 1;
    return {s,
            {camera.screenSize.x * 0.5f - camera.position.x * s,
             camera.screenSize.y * 0.5f + camera.position.y * s}};
  }
};

}  // namespace sv
