/*
 * Builds the circle's world outline: radius 0.5 under scale (2, 3) becomes 1.5.
 */
#include "engine/physics/circle_collider.h"

#include <algorithm>
#include <cmath>

namespace sv {

Shape CircleCollider::WorldShape() const {
  Pose pose = WorldPose();
  return Shape::Circle(pose.center, std::fabs(radius) * std::max(pose.scale.x, pose.scale.y));
}

}  // namespace sv
