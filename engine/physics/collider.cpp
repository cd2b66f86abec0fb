/*
 * Ties a collider to its scene's physics world and works out its world pose. Disabling, destroying
 * and the destructor all unregister it; the world clears world_ the first time, so the later ones
 * do nothing.
 */
#include "engine/physics/collider.h"

#include <cmath>

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"

namespace sv {

Collider::~Collider() {
  if (world_) world_->Unregister(*this);
}

void Collider::OnEnable() {
  scene().Part<PhysicsWorld>().Register(*this);
}

void Collider::OnDisable() {
  if (world_) world_->Unregister(*this);
}

void Collider::OnDestroy() {
  if (world_) world_->Unregister(*this);
}

Collider::Pose Collider::WorldPose() const {
  const Transform& t = transform();
  float degrees;
  Vec2 scale;
  Vec2 center;
  if (!t.Parent()) {
    degrees = t.localRotation;
    scale = t.localScale;
  } else {
    degrees = t.Rotation();
    scale = t.LossyScale();
  }
  float r = degrees * kDegToRad;
  // An unturned object gets the exact axis and skips cos and sin.
  Vec2 axis = degrees == 0 ? Vec2{1, 0} : Vec2{std::cos(r), std::sin(r)};
  if (!t.Parent()) {
    // Scale comes before the turn: offset (1, 0) at scale 2 and 90 degrees lands 2 above the
    // position.
    Vec2 o{offset.x * scale.x, offset.y * scale.y};
    center = t.localPosition + Vec2{o.x * axis.x - o.y * axis.y, o.x * axis.y + o.y * axis.x};
  } else {
    center = t.TransformPoint(offset);
  }
  return {center, axis, {std::fabs(scale.x), std::fabs(scale.y)}};
}

}  // namespace sv
