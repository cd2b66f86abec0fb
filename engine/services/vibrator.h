#pragma once

namespace sv {

// The device's vibration motor (a phone's vibrator, a game controller's rumble).
class Vibrator {
 public:
  virtual ~Vibrator() = default;
  // Vibrates for `milliseconds`; a new call replaces a running vibration.
  virtual void Vibrate(long long milliseconds) = 0;
  // Stops a running vibration.
  virtual void Cancel() = 0;
};

}  // namespace sv
