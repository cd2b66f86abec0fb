#pragma once
#include "engine/core/component.h"
#include "engine/render/color_target.h"

namespace sv {

// Opacity and touch rules for an element and everything below it: `alpha` multiplies the
// opacity of every picture and label inside; `interactable` false makes the buttons and
// toggles inside ignore presses (and look disabled); `blocksRaycasts` false lets touches pass
// through the group's elements to whatever lies beneath. Nested groups multiply, unless a
// group ignores the ones above it.
class CanvasGroup : public Component, public ColorTarget {
 public:
  float alpha = 1;
  bool interactable = true;
  bool blocksRaycasts = true;
  bool ignoreParentGroups = false;

  Color AnimatedColor() const override { return {1, 1, 1, alpha}; }
  void SetAnimatedColor(Color c) override { alpha = c.a; }

  // The opacity the groups at and above `object` give it.
  static float AlphaAt(const GameObject& object);
  // Whether the groups at and above `object` let its controls take presses.
  static bool InteractableAt(const GameObject& object);
};

}  // namespace sv
