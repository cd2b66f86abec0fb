#pragma once
#include "engine/core/handle.h"
#include "engine/ui/selectable.h"

namespace sv {

class GameObject;

// A switch: a click while interactable flips it and tells onValueChanged the new state.
// `graphic` is shown while it is on, `offGraphic` while it is off.
class Toggle : public Selectable {
 public:
  Ref<GameObject> graphic;
  Ref<GameObject> offGraphic;
  UiEvent<bool> onValueChanged;

  bool IsOn() const { return isOn_; }
  // Changes the state; onValueChanged hears of a real change.
  void SetIsOn(bool on);
  // Changes the state without telling anyone (to show a stored setting).
  void SetIsOnWithoutNotify(bool on);

  void Awake() override;
  void OnPointerClick(const PointerEventData&) override;
  void OnSubmit() override { OnPointerClick({}); }

 private:
  void ShowState();
  bool isOn_ = true;
};

}  // namespace sv
