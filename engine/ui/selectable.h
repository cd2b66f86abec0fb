#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_events.h"

namespace sv {

// The shared part of buttons and toggles: whether the control takes presses, and its look
// (a tint of its target graphic, optionally a small shrink while pressed).
class Selectable : public Component, public UiPointerHandler {
 public:
  bool interactable = true;
  // The graphic the look tints; when not set, the graphic on the control's own object.
  Ref<Graphic> targetGraphic;
  Color normalColor = Color::White();
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  // Scale of the control while pressed (1: no shrink).
  float pressedScale = 1;
  // The element the keyboard focus is drawn around and measured from; the control itself when
  // not set (a screen-wide tap area names its prompt).
  Ref<GameObject> focusTarget;

  // Interactable, enabled on an active object, and allowed by every group above it.
  bool IsInteractable() const;
  bool IsPressed() const { return pressed_; }
  // The extra scale drawing applies (the pressed shrink).
  float VisualScale() const { return pressed_ && IsInteractable() ? pressedScale : 1; }

  void Awake() override;
  void Update() override { ApplyLook(); }
  void OnDisable() override;

  void OnPointerDown(const PointerEventData&) override;
  void OnPointerUp(const PointerEventData&) override;
  // What Enter or a gamepad's south button does to the focused control: what a tap does.
  virtual void OnSubmit() {}
  // The focus target, or the control's own object.
  GameObject& FocusTarget() const;

  // Puts the tint of the current state on the target graphic.
  void ApplyLook();

 private:
  Graphic* Target() const;
  bool pressed_ = false;
};

}  // namespace sv
