#pragma once
#include "engine/core/component.h"

namespace sv {

// An explosion effect that removes itself after CountdownTimer frames (counted in frames, not
// seconds: the default 10 lives 11 frames). Lives on the explosion effect templates.
class ExplosionLogic : public Component {
 public:
  float CountdownTimer = 10;

  void Update() override;
};

}  // namespace sv
