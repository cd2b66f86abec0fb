#pragma once
#include "engine/core/vec2.h"

namespace sv {

// The player's choice to have the hit flash, the blasts and the bright bursts drawn softer
// (profile key "ReducedFlashing"). Read when a flash starts or a blast is made, so a change
// shows from the next one on.
class ReducedFlashing {
 public:
  // How much of a flash's brightness is kept with the option on.
  static constexpr float kSoftStrength = 0.35f;

  static bool IsOn();
  static void Set(bool on);
  // 1, or kSoftStrength with the option on.
  static float Strength();
  // `color` with its opacity scaled by Strength(): a glow drawn additively is that much dimmer.
  static Color Softened(Color color);
};

}  // namespace sv
