#pragma once
#include <SDL.h>

#include <bitset>
#include <map>

#include "engine/input/input.h"

namespace sv {

// Game controllers through SDL's game controller interface, plugged in and out while the game
// runs: the D-pad and the left stick steer (and move the focus), the south button confirms,
// the right shoulder and trigger fire, the east button goes back, Start pauses, and the
// west and north buttons and the left shoulder spend the three quick slots.
// Opened controllers also take the rumble of the haptic feedback (the desktop vibrator finds
// them open).
class SdlGamepads {
 public:
  // Stick travel below this counts as rest; past kStickPress it presses a direction key, which
  // lets go again below kStickRelease.
  static constexpr float kDeadZone = 0.2f;
  static constexpr float kStickPress = 0.6f;
  static constexpr float kStickRelease = 0.4f;
  static constexpr float kTriggerPress = 0.5f;

  SdlGamepads() = default;
  SdlGamepads(const SdlGamepads&) = delete;
  SdlGamepads& operator=(const SdlGamepads&) = delete;
  SdlGamepads(SdlGamepads&& other) noexcept { *this = std::move(other); }
  SdlGamepads& operator=(SdlGamepads&& other) noexcept;
  ~SdlGamepads();

  // Starts SDL's game controller subsystem once; the controllers already connected arrive as
  // device-added events. False (with the reason logged once) when it cannot start.
  bool Start();
  // Handles a controller event; false for events of other kinds.
  bool Handle(const SDL_Event& event, Input& input);
  size_t Connected() const { return open_.size(); }

 private:
  void Close();
  void Press(Key key, Input& input);
  void Release(Key key, Input& input);
  void Axis(Uint8 axis, Sint16 value, Input& input);
  void Direction(Key negative, Key positive, float value, Input& input);

  bool started_ = false, failed_ = false;
  std::map<SDL_JoystickID, SDL_GameController*> open_;
  std::bitset<static_cast<size_t>(Key::Count)> held_;  // keys a pad holds down
  Vec2 stick_;
};

}  // namespace sv
