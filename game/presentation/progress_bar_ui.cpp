#include "game/presentation/progress_bar_ui.h"

#include <cmath>

#include "engine/ui/image.h"

namespace sv {

void ProgressBarUI::UpdateValue() {
  // A bar without a maximum shows empty rather than a fraction that is not a number.
  float fraction = maxValue != 0 ? value / maxValue : 0.0f;
  fillAmount = std::isfinite(fraction) ? fraction : 0.0f;
  if (Image* image = fill.Get()) image->fillAmount = fillAmount;
}

}  // namespace sv
