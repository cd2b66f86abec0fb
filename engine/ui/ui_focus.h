#pragma once
#include <vector>

#include "engine/core/handle.h"
#include "engine/render/color_target.h"
#include "engine/ui/image.h"

namespace sv {

class Engine;
class GameObject;
class Screen;
class Selectable;

// How the focused control is marked: a ring around its focus target, `margin` reference pixels
// outside it, breathing gently. Without a sprite the ring is a plain frame in `color`.
struct FocusLook {
  const Sprite* ring = nullptr;
  SliceBorder border;
  Color color{1.0f, 0.84f, 0.3f, 1};
  float margin = 12;
  float thickness = 6;  // of the plain frame
};

// The keyboard and gamepad focus: the direction keys move it between the interactable controls
// of the top screen that takes keyboard navigation, to the nearest one that way; Confirm presses
// the focused control. The focus shows from the first key on and hides again at the first touch
// of the pointer. A screen that comes up takes the focus to its first control (in tree order),
// and takes no Confirm for a moment: a player who hits Enter just as the revive offer pops up
// must not pay for it by accident.
class UiFocus {
 public:
  static constexpr double kConfirmDelay = 0.5;  // real seconds after a screen comes up

  // Reads this frame's keys; after the pointer's events, so a tap that opens a screen is seen.
  void Update(Engine& engine);

  Selectable* Focused() const;
  // Whether the focus is drawn (the player is at the keys).
  bool Visible() const { return visible_; }
  // Puts the focus on a control (shown or not), e.g. from a test.
  void Focus(Selectable* control);

  // The interactable controls of the top screen that takes keyboard navigation, in tree order,
  // with that screen; none when no shown screen has any.
  static std::vector<Selectable*> Candidates(const Engine& engine, Screen** screen = nullptr);
  // The centre of a control's focus target in screen pixels.
  static Vec2 CentreOf(const Selectable& control);
  // The nearest of `candidates` from `from` in the direction `direction`, or nullptr.
  static Selectable* Next(const Selectable& from, Vec2 direction,
                          const std::vector<Selectable*>& candidates);

  FocusLook look;

 private:
  Ref<Selectable> focused_;
  Ref<Screen> screen_;
  double screenSince_ = 0;  // real time the top screen came up
  bool visible_ = false;
};

}  // namespace sv
