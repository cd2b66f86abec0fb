#pragma once
#include "engine/ui/selectable.h"

namespace sv {

// A pressable control: a click (down and up on it, without a drag in between) while it is
// interactable calls every onClick handler in order.
class Button : public Selectable {
 public:
  UiEvent<> onClick;

  void OnPointerClick(const PointerEventData&) override { Click(); }
  void OnSubmit() override { Click(); }
  // Clicks it as a tap would: nothing when it is not interactable.
  void Click() {
    if (IsInteractable()) onClick.Invoke();
  }
};

}  // namespace sv
