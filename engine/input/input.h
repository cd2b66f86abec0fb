#pragma once
#include <bitset>

#include "engine/core/vec2.h"

namespace sv {

enum class Key { Back, Confirm, Fullscreen, Pause, Count };

// Primary pointer (touch or mouse) and keys. The platform feeds events between frames;
// the frame latches them, so "pressed this frame" is the same for every component.
// Screen positions are pixels with the origin at the bottom-left corner, y up.
class Input {
 public:
  void PressPointer(Vec2 screen);
  void MovePointer(Vec2 screen);
  void ReleasePointer(Vec2 screen);
  void PressKey(Key key);
  void ReleaseKey(Key key);

  bool PointerDown() const { return frameDown_; }  // pressed this frame
  bool PointerHeld() const { return frameHeld_; }  // down during this frame
  bool PointerUp() const { return frameUp_; }      // released this frame
  Vec2 PointerPosition() const { return framePosition_; }
  bool KeyDown(Key key) const { return frameKeysDown_[static_cast<size_t>(key)]; }
  bool KeyHeld(Key key) const { return keysHeld_[static_cast<size_t>(key)]; }
  bool BackPressed() const { return KeyDown(Key::Back); }

  // Engine side.
  void Latch();

 private:
  using Keys = std::bitset<static_cast<size_t>(Key::Count)>;
  bool held_ = false, pendingDown_ = false, pendingUp_ = false;
  Vec2 position_;
  bool frameDown_ = false, frameHeld_ = false, frameUp_ = false;
  Vec2 framePosition_;
  Keys keysHeld_, pendingKeysDown_, frameKeysDown_;
};

}  // namespace sv
