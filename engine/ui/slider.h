#pragma once
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"

namespace sv {

class Image;
class RectTransform;
class Text;

// A horizontal slider for a level from 0 to 1 across its own rectangle. A press on it puts the
// value under the pointer and a drag carries it along; StepBy moves it by whole steps, for keys
// and game pads. Values are kept to whole steps, so a drag tells onValueChanged only when it
// crosses one. `fill` (a filled image over the track) shows the value, `handle` sits at its end,
// anchored at the slider's left edge.
class Slider : public Selectable, public UiDragHandler {
 public:
  float step = 0.05f;
  Ref<Image> fill;
  Ref<RectTransform> handle;
  Ref<Text> valueText;  // shows the value as a percentage
  UiEvent<float> onValueChanged;

  float Value() const { return value_; }
  // Moves to `value` (kept to 0..1 and to a whole step); onValueChanged hears of a real change.
  void SetValue(float value);
  // The same without telling anyone (to show a stored setting).
  void SetValueWithoutNotify(float value);
  void StepBy(int steps);

  void Awake() override;
  void OnPointerDown(const PointerEventData& event) override;
  void OnDrag(const PointerEventData& event) override;

 private:
  float Kept(float value) const;
  void FollowPointer(Vec2 screen);
  void ShowValue();
  float value_ = 1;
};

}  // namespace sv
