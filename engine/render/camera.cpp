/*
 * Converts points between screen, viewport and world, with the viewport as the middle step and
 * HalfExtents giving the world scale.
 */
#include "engine/render/camera.h"

namespace sv {

Vec2 Camera::ViewportToWorldPoint(Vec2 v) const {
  Vec2 half = HalfExtents();
  return {position.x + (v.x * 2 - 1) * half.x, position.y + (v.y * 2 - 1) * half.y};
}

Vec2 Camera::WorldToViewportPoint(Vec2 w) const {
  Vec2 half = HalfExtents();
  return {((w.x - position.x) / half.x + 1) * 0.5f, ((w.y - position.y) / half.y + 1) * 0.5f};
}

Vec2 Camera::ScreenToViewportPoint(Vec2 s) const {
  // A target without width or height yields 0 instead of a division by zero.
  return {screenSize.x > 0 ? s.x / screenSize.x : 0, screenSize.y > 0 ? s.y / screenSize.y : 0};
}

Vec2 Camera::ViewportToScreenPoint(Vec2 v) const {
  return {v.x * screenSize.x, v.y * screenSize.y};
}

}  // namespace sv
