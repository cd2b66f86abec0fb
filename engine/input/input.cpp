#include "engine/input/input.h"

namespace sv {

void Input::PressPointer(Vec2 screen) {
  position_ = screen;
  if (!held_) pendingDown_ = true;
  held_ = true;
}

void Input::MovePointer(Vec2 screen) {
  position_ = screen;
}

void Input::ReleasePointer(Vec2 screen) {
  position_ = screen;
  if (held_) pendingUp_ = true;
  held_ = false;
}

void Input::PressKey(Key key) {
  auto i = static_cast<size_t>(key);
  if (!keysHeld_[i]) pendingKeysDown_[i] = true;
  keysHeld_[i] = true;
}

void Input::ReleaseKey(Key key) {
  keysHeld_[static_cast<size_t>(key)] = false;
}

void Input::Latch() {
  frameDown_ = pendingDown_;
  frameUp_ = pendingUp_;
  // A tap that went down and up between two frames still counts as held for one frame.
  frameHeld_ = held_ || pendingDown_;
  framePosition_ = position_;
  frameKeysDown_ = pendingKeysDown_;
  pendingDown_ = pendingUp_ = false;
  pendingKeysDown_.reset();
}

}  // namespace sv
