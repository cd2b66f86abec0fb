/*
 * Compares the Text on its own object with the last string seen and restarts a scale and alpha
 * animation when they differ.
 */
#include "game/presentation/label_pop.h"

#include <algorithm>

#include "engine/frame/engine.h"
#include "engine/ui/text.h"

namespace sv {

void LabelPop::OnEnable() {
  // Every showing starts with a pop.
  shown_.clear();
}

void LabelPop::Update() {
  Text* label = GetComponent<Text>();
  if (!label) return;
  if (label->text != shown_) {
    shown_ = label->text;
    age_ = 0;
    popping_ = true;
  }
  if (!popping_) return;
  age_ += engine().time.unscaledDeltaTime;
  float t = duration > 0 ? std::min(1.0f, age_ / duration) : 1.0f;
  // With the defaults, t = 0.5 gives ease 0.875, hence scale 1.6 - 0.6 * 0.875 = 1.075.
  float ease = 1 - (1 - t) * (1 - t) * (1 - t);  // fast out, gentle landing
  float scale = startScale + (1 - startScale) * ease;
  transform().localScale = {scale, scale};
  label->color.a = std::min(1.0f, 0.25f + ease);
  if (t >= 1) popping_ = false;
}

}  // namespace sv
