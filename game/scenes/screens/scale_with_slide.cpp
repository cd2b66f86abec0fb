/*
 * Each update blends linearly between the two scales: halfway open, the defaults of 0.6 and 1 give
 * 0.8.
 */
#include "game/scenes/screens/scale_with_slide.h"

#include "engine/core/game_object.h"
#include "game/presentation/slide_popup_ui.h"

namespace sv {

void ScaleWithSlide::Update() {
  const SlidePopupUI* slide = popup.Get();
  if (!slide) return;
  float pp = slide->PositionPercentage();
  transform().localScale = closedScale + (openScale - closedScale) * pp;
}

}  // namespace sv
