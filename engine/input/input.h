#pragma once
#include <bitset>
#include <functional>

#include "engine/core/vec2.h"
#include "engine/input/input_event.h"

namespace sv {

// Back: Escape, a phone's back key, a gamepad's east button. Confirm: Enter, the gamepad's
// south button. Up/Down/Left/Right: arrows, WASD, the D-pad and the left stick. Fire: Space,
// the gamepad's right shoulder and right trigger (never a button that also confirms: a player
// firing away must not press the revive offer's pay button). Slot1-3: the keys 1, 2 and 3,
// the gamepad's west and north buttons and left shoulder.
enum class Key {
  Back,
  Confirm,
  Fullscreen,
  Pause,
  Up,
  Down,
  Left,
  Right,
  Fire,
  Slot1,
  Slot2,
  Slot3,
  Count
};

// Primary pointer (touch or mouse), keys, the gamepad's stick and the window's focus. The
// platform feeds events between frames; the frame latches them, so "pressed this frame" is the
// same for every component. Screen positions are pixels with the origin at the bottom-left
// corner, y up.
class Input {
 public:
  void PressPointer(Vec2 screen);
  void MovePointer(Vec2 screen);
  void ReleasePointer(Vec2 screen);
  void PressKey(Key key);
  void ReleaseKey(Key key);
  // Lets go of every key (the window lost the keyboard; its releases go elsewhere).
  void ReleaseAllKeys();
  // The analog stick, each axis in [-1, 1], y up.
  void SetStick(Vec2 stick);
  // Whether the window has the keyboard and is on screen (not minimised).
  void SetFocused(bool focused);
  // Plays one recorded event back as the call that made it.
  void Apply(const InputEvent& event);
  // Hears every call above as an event, e.g. a replay being recorded, except those that change
  // nothing (a move to where the pointer is, the focus it has); empty: nobody listens.
  void SetListener(std::function<void(const InputEvent&)> listener) {
    listener_ = std::move(listener);
  }

  bool PointerDown() const { return frameDown_; }  // pressed this frame
  bool PointerHeld() const { return frameHeld_; }  // down during this frame
  bool PointerUp() const { return frameUp_; }      // released this frame
  Vec2 PointerPosition() const { return framePosition_; }
  bool KeyDown(Key key) const { return frameKeysDown_[static_cast<size_t>(key)]; }
  bool KeyHeld(Key key) const { return keysHeld_[static_cast<size_t>(key)]; }
  bool BackPressed() const { return KeyDown(Key::Back); }
  bool Focused() const { return focused_; }
  // Where the direction keys and the stick steer, at most 1 long (x right, y up).
  Vec2 MoveDirection() const;
  // Any direction key or Confirm pressed this frame: the player is at the keys or the pad.
  bool NavigationPressed() const;

  // Engine side.
  void Latch();

 private:
  using Keys = std::bitset<static_cast<size_t>(Key::Count)>;
  bool held_ = false, pendingDown_ = false, pendingUp_ = false;
  Vec2 position_;
  bool frameDown_ = false, frameHeld_ = false, frameUp_ = false;
  Vec2 framePosition_;
  Keys keysHeld_, pendingKeysDown_, frameKeysDown_;
  Vec2 stick_;
  bool focused_ = true;
  std::function<void(const InputEvent&)> listener_;

  void Tell(const InputEvent& event) {
    if (listener_) listener_(event);
  }
};

}  // namespace sv
