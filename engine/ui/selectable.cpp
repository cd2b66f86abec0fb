/*
 * Derives a control's tint from its pressed flag and whether it may be used. Pointer events change
 * the flag, and the per-frame update reapplies the tint, so changes to either show without a
 * notification.
 */
#include "engine/ui/selectable.h"

#include "engine/core/game_object.h"
#include "engine/ui/canvas_group.h"

namespace sv {

bool Selectable::IsInteractable() const {
  return interactable && IsActiveAndEnabled() && CanvasGroup::InteractableAt(gameObject());
}

GameObject& Selectable::FocusTarget() const {
  if (GameObject* target = focusTarget.Get()) return *target;
  return gameObject();
}

Graphic* Selectable::Target() const {
  if (Graphic* g = targetGraphic.Get()) return g;
  return GetComponent<Graphic>();
}

void Selectable::Awake() {
  ApplyLook();
}

void Selectable::OnDisable() {
  pressed_ = false;
  // Set directly, because ApplyLook would leave one of the state colours on the graphic.
  if (Graphic* g = Target()) g->tint = Color::White();
}

void Selectable::OnPointerDown(const PointerEventData&) {
  // A press that begins while the control is unusable does not count later.
  pressed_ = IsInteractable();
  ApplyLook();
}

void Selectable::OnPointerUp(const PointerEventData&) {
  pressed_ = false;
  ApplyLook();
}

void Selectable::ApplyLook() {
  Graphic* g = Target();
  if (!g) return;
  if (!IsInteractable()) {
    g->tint = disabledColor;
  } else {
    g->tint = pressed_ ? pressedColor : normalColor;
  }
}

}  // namespace sv
