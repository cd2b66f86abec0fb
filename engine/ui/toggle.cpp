/*
 * Keeps an on/off state and activates whichever of two objects matches it, refreshing them even
 * when the value is unchanged.
 */
#include "engine/ui/toggle.h"

#include "engine/core/game_object.h"

namespace sv {

void Toggle::SetIsOn(bool on) {
  if (on == isOn_) {
    ShowState();
    return;
  }
  isOn_ = on;
  // The objects switch before listeners run, so listeners find them already matching.
  ShowState();
  onValueChanged.Invoke(on);
}

void Toggle::SetIsOnWithoutNotify(bool on) {
  isOn_ = on;
  ShowState();
}

void Toggle::Awake() {
  Selectable::Awake();
  ShowState();
}

void Toggle::OnPointerClick(const PointerEventData&) {
  if (IsInteractable()) SetIsOn(!isOn_);
}

void Toggle::ShowState() {
  if (GameObject* on = graphic.Get()) on->SetActive(isOn_);
  if (GameObject* off = offGraphic.Get()) off->SetActive(!isOn_);
}

}  // namespace sv
