#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace sv {

class Engine;

// An interface screen (canvas): the root of a tree of interface elements, drawn above the
// world. A screen is shown while its object is active and the component enabled; screens with
// a higher `sortOrder` draw above and take touches first (equal orders: the later screen).
//
// Elements are laid out in reference pixels. The screen scales the reference to the window by
// min(width / 1920, height / 1080) and widens its own rectangle to the whole window, so the
// 1920x1080 reference always fits and edge-anchored elements reach the window's real edges:
// on phones wider than 16:9 this is "match the height", on squarer tablets "match the width".
class Screen : public Component {
 public:
  Screen();
  ~Screen() override;

  int sortOrder = 0;
  Vec2 referenceResolution{1920, 1080};
  // Whether the direction keys move a focus between its controls. Off for the in-run display,
  // where they fly the ship.
  bool keyboardNavigation = true;

  bool IsShown() const { return IsActiveAndEnabled(); }
  // Shows or hides the screen through its object's active flag.
  void SetShown(bool shown);
  void Show() { SetShown(true); }
  void Hide() { SetShown(false); }

  // The window (render target) size in pixels.
  Vec2 TargetSize() const;
  // Screen pixels per reference pixel.
  float ScaleFactor() const;
  // The screen's rectangle in reference pixels (at least the reference size).
  Vec2 CanvasSize() const;
  // A screen not inside another screen's tree.
  bool IsRoot() const;

  // Every screen component that exists (of every engine), in creation order.
  static const std::vector<Screen*>& All();
  // The shown screens of `engine` from the bottom up: by sort order, then creation order.
  static std::vector<Screen*> ShownIn(const Engine& engine);

 private:
  uint64_t sequence_;
};

}  // namespace sv
