#pragma once
#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace sv {

// Moves an interface element to and fro between two anchored positions, easing at both ends,
// on real time: the hand of the tutorials keeps moving while the game stands still.
class SwayMotion : public Component {
 public:
  Vec2 from;
  Vec2 to;
  float seconds = 1;  // one way and back

  void Update() override;

 private:
  float time = 0;
};

}  // namespace sv
