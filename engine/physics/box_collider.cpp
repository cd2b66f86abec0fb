/*
 * Builds the box's world outline from its pose; a negative size counts as positive.
 */
#include "engine/physics/box_collider.h"

#include <cmath>

namespace sv {

Shape BoxCollider::WorldShape() const {
  Pose pose = WorldPose();
  Vec2 half{std::fabs(size.x) * pose.scale.x * 0.5f, std::fabs(size.y) * pose.scale.y * 0.5f};
  return Shape::BoxWithAxis(pose.center, half, pose.axis);
}

}  // namespace sv
