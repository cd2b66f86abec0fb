#pragma once
#include "engine/core/component.h"

namespace sv {

class Image;

// A fill bar: shows value / maxValue as the fill fraction of its image. The in-run EXP bar,
// the revive timer and the rank bar use it.
class ProgressBarUI : public Component {
 public:
  Ref<Image> fill;
  float maxValue = 1;  // must not be 0
  float value = 0;

  void Update() override { UpdateValue(); }
  // Sets the fill fraction from value and maxValue.
  void UpdateValue();

  // The fraction last given to the image.
  float FillAmount() const { return fillAmount; }

 private:
  float fillAmount = 0;
};

}  // namespace sv
