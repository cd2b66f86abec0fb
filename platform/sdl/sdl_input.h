#pragma once
#include <SDL.h>

#include <cstdint>
#include <optional>

#include "engine/core/vec2.h"
#include "engine/input/input.h"
#include "platform/sdl/sdl_gamepads.h"

namespace sv {

class SdlVideo;

// Turns SDL events into the engine's input: the left mouse button or the first finger on the
// screen is the pointer (screen pixels from the bottom-left, y up); Escape and the Android
// back key are Back; Return is Confirm; P and Pause are Pause; arrows and WASD steer; Space
// fires; F11 and Alt+Enter switch full screen; game controllers come through SdlGamepads. The
// window is focused while it has the keyboard and is not minimised. Closing the window asks
// the program to quit.
class SdlInput {
 public:
  explicit SdlInput(SdlVideo* video = nullptr) : video_(video) {}

  // Reads every pending event into `input`. Returns false once the player closed the window.
  bool Pump(Input& input);
  bool QuitRequested() const { return quit_; }

  // One event. `outputSize` is the drawing target in pixels and `windowSize` the window in the
  // mouse's coordinates (they differ on high-density screens).
  void Handle(const SDL_Event& event, Input& input, Vec2 outputSize, Vec2 windowSize);
  // Set when this frame's events asked to switch full screen.
  bool TakeFullscreenToggle();

 private:
  Vec2 FromWindow(float x, float y, Vec2 outputSize, Vec2 windowSize) const;
  void Focus(Uint8 windowEvent, Input& input);

  SdlVideo* video_;
  bool quit_ = false;
  bool toggleFullscreen_ = false;
  std::optional<SDL_FingerID> finger_;
  bool mouseDown_ = false;
  bool hasKeyboard_ = true, minimised_ = false;
  SdlGamepads gamepads_;
};

}  // namespace sv
