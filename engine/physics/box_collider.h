#pragma once
#include "engine/physics/collider.h"

namespace sv {

// A rectangle of `size` (local units) centred on the offset, turned with the object.
class BoxCollider : public Collider {
 public:
  Vec2 size{1, 1};

  Shape WorldShape() const override;
};

}  // namespace sv
