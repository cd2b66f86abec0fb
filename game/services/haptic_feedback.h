#pragma once
#include "engine/services/vibrator.h"

namespace sv {

// Short vibrations on button clicks, explosions and the filling rank bar, honouring the player's
// "CanVibrate" setting. Static only; the program installs the device's vibrator at start-up.
class HapticFeedback {
 public:
  HapticFeedback() = delete;

  // The vibrator every call goes to (not owned); nullptr leaves vibration silent.
  static void Install(Vibrator* vibrator);

  // Vibrates unless "CanVibrate" (1 when absent) is below 1.
  static void Vibrate(long long milliseconds);
  // Stops a running vibration, whatever the setting.
  static void Cancel();

  // The build's platform: this is the desktop build.
  static constexpr bool IsAndroid() { return false; }
  static constexpr bool IsStandalone() { return true; }
};

}  // namespace sv
