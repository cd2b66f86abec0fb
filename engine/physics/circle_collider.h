#pragma once
#include "engine/physics/collider.h"

namespace sv {

// A circle of `radius` (local units) about the offset; the larger axis of the object's
// scale scales it.
class CircleCollider : public Collider {
 public:
  float radius = 0.5f;

  Shape WorldShape() const override;
};

}  // namespace sv
