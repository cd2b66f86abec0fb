#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"

namespace sv {

class SlidePopupUI;

// Grows a sliding panel as it comes in: its scale follows how far the popup is from closed
// (0) to open (1), so the panel rises from a smaller size and shrinks again when dragged or
// sent away. Put on the panel itself.
class ScaleWithSlide : public Component {
 public:
  Ref<SlidePopupUI> popup;
  Vec2 closedScale{0.6f, 0.6f};
  Vec2 openScale{1, 1};

  void Update() override;
};

}  // namespace sv
