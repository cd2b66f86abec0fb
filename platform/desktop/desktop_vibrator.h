#pragma once
#include "engine/services/vibrator.h"

struct _SDL_GameController;

namespace sv {

// Vibration on the desktop: rumble on a connected game controller, or one debug log line
// ("vibrate 10 ms") when there is none to rumble.
class DesktopVibrator : public Vibrator {
 public:
  DesktopVibrator() = default;
  DesktopVibrator(const DesktopVibrator&) = delete;
  DesktopVibrator& operator=(const DesktopVibrator&) = delete;
  ~DesktopVibrator() override;

  void Vibrate(long long milliseconds) override;
  void Cancel() override;

 private:
  // A controller that is open (opening the first connected one if needed), or nullptr when the
  // game controller subsystem is not running or none is connected.
  _SDL_GameController* Controller();

  _SDL_GameController* opened_ = nullptr;  // a controller this vibrator opened itself
};

}  // namespace sv
