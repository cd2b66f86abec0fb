/*
 * Turns vibration requests into rumble on the first usable game controller, and writes a debug
 * line when none can rumble. The controller is looked up anew for each request, so plugging and
 * unplugging between calls is handled.
 */
#include "platform/desktop/desktop_vibrator.h"

#include <SDL.h>

#include <cstdint>
#include <string>

#include "engine/core/log.h"

namespace sv {

namespace {
// About three quarters of SDL's full strength, 49152 of 65535.
constexpr Uint16 kRumbleStrength = 0xC000;
}

DesktopVibrator::~DesktopVibrator() {
  if (opened_ && SDL_WasInit(SDL_INIT_GAMECONTROLLER)) SDL_GameControllerClose(opened_);
}

// opened_ holds only a controller opened here, which this class must close. One that is already
// open elsewhere is returned without being stored, so it is never closed here.
SDL_GameController* DesktopVibrator::Controller() {
  if (!SDL_WasInit(SDL_INIT_GAMECONTROLLER)) {
    opened_ = nullptr;  // the subsystem went down and took its controllers with it
    return nullptr;
  }
  if (opened_ && SDL_GameControllerGetAttached(opened_)) return opened_;
  if (opened_) {
    SDL_GameControllerClose(opened_);
    opened_ = nullptr;
  }
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (!SDL_IsGameController(i)) continue;
    if (SDL_GameController* open =
            SDL_GameControllerFromInstanceID(SDL_JoystickGetDeviceInstanceID(i))) {
      return open;
    }
    opened_ = SDL_GameControllerOpen(i);
    if (opened_) return opened_;
  }
  return nullptr;
}

void DesktopVibrator::Vibrate(long long milliseconds) {
  // SDL takes an unsigned duration: a negative time would rumble for weeks.
  if (milliseconds <= 0) return;
  // Durations beyond 32 bits are capped: 5000000000 ms becomes 4294967295.
  Uint32 duration = milliseconds > UINT32_MAX ? UINT32_MAX : static_cast<Uint32>(milliseconds);
  SDL_GameController* controller = Controller();
  if (controller &&
      SDL_GameControllerRumble(controller, kRumbleStrength, kRumbleStrength, duration) == 0) {
    return;
  }
  Log::Debug("vibrate " + std::to_string(milliseconds) + " ms");
}

void DesktopVibrator::Cancel() {
  SDL_GameController* controller = Controller();
  // Zero strength on both motors stops a rumble in progress.
  if (controller && SDL_GameControllerRumble(controller, 0, 0, 0) == 0) return;
  Log::Debug("vibration cancelled");
}

}  // namespace sv
