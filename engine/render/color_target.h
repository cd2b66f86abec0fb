#pragma once
#include "engine/core/vec2.h"

namespace sv {

// A component whose colour (and so its opacity) an animation can drive: sprite renderers,
// and interface pictures, labels and groups. Mix it into the component class.
class ColorTarget {
 public:
  virtual ~ColorTarget() = default;
  virtual Color AnimatedColor() const = 0;
  virtual void SetAnimatedColor(Color color) = 0;
};

}  // namespace sv
