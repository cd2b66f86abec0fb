/*
 * Turns pointer positions and steps into a value and mirrors it in the fill, label and handle.
 * Changes pass through Kept, then ShowValue; SetValue also notifies listeners.
 */
#include "engine/ui/slider.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/game_object.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"

namespace sv {

float Slider::Kept(float value) const {
  // NaN or infinity keeps the old value.
  if (!std::isfinite(value)) return value_;
  value = std::clamp(value, 0.0f, 1.0f);
  // With step 0.05, 0.37 becomes 7 steps, 0.35. The second clamp matters when steps do not divide
  // 1: with 0.4, a value of 1 rounds to 3 steps, 1.2.
  if (step > 0) value = std::clamp(std::round(value / step) * step, 0.0f, 1.0f);
  return value;
}

void Slider::SetValue(float value) {
  const float kept = Kept(value);
  const bool changed = kept != value_;
  value_ = kept;
  ShowValue();
  // Invoked last, so listeners find the new value stored and shown.
  if (changed) onValueChanged.Invoke(value_);
}

void Slider::SetValueWithoutNotify(float value) {
  value_ = Kept(value);
  ShowValue();
}

void Slider::StepBy(int steps) {
  if (!IsInteractable()) return;
  SetValue(value_ + static_cast<float>(steps) * (step > 0 ? step : 0.1f));
}

void Slider::Awake() {
  Selectable::Awake();
  ShowValue();
}

void Slider::OnPointerDown(const PointerEventData& event) {
  Selectable::OnPointerDown(event);
  FollowPointer(event.position);
}

void Slider::OnDrag(const PointerEventData& event) {
  FollowPointer(event.position);
}

void Slider::FollowPointer(Vec2 screen) {
  if (!IsInteractable()) return;
  auto* rect = GetComponent<RectTransform>();
  if (!rect) return;
  const std::optional<Vec2> local = rect->ScreenToLocal(screen);
  const Rect area = rect->LocalRect();
  if (!local || area.w <= 0) return;
  // A drag beyond the track gives a value outside 0..1, which Kept clamps.
  SetValue((local->x - area.x) / area.w);
}

void Slider::ShowValue() {
  if (Image* image = fill.Get()) image->SetFillAmount(value_);
  if (Text* label = valueText.Get()) {
    label->text = std::to_string(static_cast<int>(std::lround(value_ * 100))) + "%";
  }
  RectTransform* knob = handle.Get();
  auto* rect = GetComponent<RectTransform>();
  if (knob && rect) {
    const Rect area = rect->LocalRect();
    Vec2 at = knob->AnchoredPosition();
    // The handle is anchored at the track's left end.
    at.x = area.w * value_;
    knob->SetAnchoredPosition(at);
  }
}

}  // namespace sv
