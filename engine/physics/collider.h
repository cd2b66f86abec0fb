#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/vec2.h"
#include "engine/physics/aabb.h"
#include "engine/physics/narrow_phase.h"

namespace sv {

class PhysicsWorld;

// A 2D collider: the outline that takes part in contacts while the collider is enabled and
// its object active. A trigger collider's contacts call OnTriggerEnter, others call
// OnCollisionEnter, on every component of both objects (see PhysicsWorld).
//
// The outline follows the object's transform: `offset` is in the object's local space, the
// outline turns with the object's world rotation and grows with its lossy scale.
class Collider : public Component {
 public:
  Vec2 offset;
  bool isTrigger = false;

  Collider() : Component(WithoutUpdate{}) {}
  ~Collider() override;

  // Contacts are found in the fixed step: nothing to do every frame.
  void Update() final {}

  // The outline in world space, as the transform stands now.
  virtual Shape WorldShape() const = 0;
  // The world axis-aligned box around the outline.
  Aabb Bounds() const { return WorldShape().Bounds(); }
  // Whether a world point lies inside the outline (hit tests narrowed to a shape).
  bool OverlapPoint(Vec2 worldPoint) const { return WorldShape().Contains(worldPoint); }

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 protected:
  // Where the object's transform puts the collider: its centre (offset applied), the unit
  // world +x axis and the absolute world scale.
  struct Pose {
    Vec2 center;
    Vec2 axis;
    Vec2 scale;
  };
  Pose WorldPose() const;

 private:
  friend class PhysicsWorld;
  PhysicsWorld* world_ = nullptr;
  uint32_t slot_ = 0;
  uint64_t serial_ = 0;  // order of first joining the world; orders the events
  bool warned_ = false;  // a bad layer or position has been logged once
};

}  // namespace sv
