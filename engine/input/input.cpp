/*
 * Turns pointer, key, stick and focus calls into input that a frame can read. The calls tell the
 * listener first, then update the live state and mark fresh presses and pointer releases as
 * pending; Latch moves the pending marks into the frame's own copy. Held keys, the stick and the
 * focus are not latched, so they read as the latest call left them. Apply goes through the same
 * calls, so a played-back event reaches the listener too.
 */
#include "engine/input/input.h"

#include <algorithm>

namespace sv {

void Input::PressPointer(Vec2 screen) {
  Tell({InputEvent::Kind::Press, screen});
  position_ = screen;
  if (!held_) pendingDown_ = true;
  held_ = true;
}

void Input::MovePointer(Vec2 screen) {
  // A bot holding still moves to where the pointer is, frame after frame: nothing to hear.
  if (screen != position_) Tell({InputEvent::Kind::Move, screen});
  position_ = screen;
}

void Input::ReleasePointer(Vec2 screen) {
  Tell({InputEvent::Kind::Release, screen});
  position_ = screen;
  if (held_) pendingUp_ = true;
  held_ = false;
}

void Input::PressKey(Key key) {
  Tell({InputEvent::Kind::KeyDown, {}, static_cast<int>(key)});
  auto i = static_cast<size_t>(key);
  // A repeated key-down while the key is held is no new press.
  if (!keysHeld_[i]) pendingKeysDown_[i] = true;
  keysHeld_[i] = true;
}

void Input::ReleaseKey(Key key) {
  Tell({InputEvent::Kind::KeyUp, {}, static_cast<int>(key)});
  keysHeld_[static_cast<size_t>(key)] = false;
}

void Input::ReleaseAllKeys() {
  Tell({InputEvent::Kind::AllKeysUp, {}});
  // Pending presses stay, so a key tapped just before this still reads as pressed in the next
  // frame.
  keysHeld_.reset();
  stick_ = {};
}

void Input::SetStick(Vec2 stick) {
  Tell({InputEvent::Kind::Stick, stick});
  // The listener has heard the raw axes; playing them back clamps them again to the same result.
  stick_ = {std::clamp(stick.x, -1.0f, 1.0f), std::clamp(stick.y, -1.0f, 1.0f)};
}

void Input::SetFocused(bool focused) {
  // The window reports its focus every frame: only a change is worth hearing.
  if (focused != focused_) Tell({InputEvent::Kind::Focus, {}, 0, focused});
  focused_ = focused;
}

void Input::Apply(const InputEvent& e) {
  // A key number outside the enum would index past the bitsets, so such an event is dropped.
  bool validKey = e.key >= 0 && e.key < static_cast<int>(Key::Count);
  switch (e.kind) {
    case InputEvent::Kind::Press:
      PressPointer(e.position);
      break;
    case InputEvent::Kind::Move:
      MovePointer(e.position);
      break;
    case InputEvent::Kind::Release:
      ReleasePointer(e.position);
      break;
    case InputEvent::Kind::KeyDown:
      if (validKey) PressKey(static_cast<Key>(e.key));
      break;
    case InputEvent::Kind::KeyUp:
      if (validKey) ReleaseKey(static_cast<Key>(e.key));
      break;
    case InputEvent::Kind::AllKeysUp:
      ReleaseAllKeys();
      break;
    case InputEvent::Kind::Stick:
      SetStick(e.position);
      break;
    case InputEvent::Kind::Focus:
      SetFocused(e.focused);
      break;
    case InputEvent::Kind::Count:
      break;
  }
}

Vec2 Input::MoveDirection() const {
  Vec2 keys{static_cast<float>(KeyHeld(Key::Right)) - static_cast<float>(KeyHeld(Key::Left)),
            static_cast<float>(KeyHeld(Key::Up)) - static_cast<float>(KeyHeld(Key::Down))};
  Vec2 d = keys + stick_;
  float length = d.Length();
  // Right and Up together give (1, 1), cut to about (0.71, 0.71); a stick at half tilt keeps its
  // length of 0.5.
  return length > 1 ? d * (1 / length) : d;
}

bool Input::NavigationPressed() const {
  for (Key k : {Key::Up, Key::Down, Key::Left, Key::Right, Key::Confirm}) {
    if (KeyDown(k)) return true;
  }
  return false;
}

void Input::Latch() {
  frameDown_ = pendingDown_;
  frameUp_ = pendingUp_;
  // A tap that went down and up between two frames still counts as held for one frame.
  frameHeld_ = held_ || pendingDown_;
  framePosition_ = position_;
  frameKeysDown_ = pendingKeysDown_;
  // Cleared after the copy, so a press or release shows in one frame only.
  pendingDown_ = pendingUp_ = false;
  pendingKeysDown_.reset();
}

}  // namespace sv
