#pragma once
#include "engine/core/component.h"
#include "engine/ui/ui_events.h"

namespace sv {

class Collider;
class RectTransform;

// Narrows a UI element's touch area to the outline of the 2D collider on the same object, so
// a round or odd-shaped button reacts only to touches inside its shape.
class Collider2DRaycastFilter : public Component, public UiRaycastFilter {
 public:
  // Interface colliders live on a layer that touches nothing in the world.
  static constexpr int kUiLayer = 5;

  void Awake() override;
  bool IsRaycastLocationValid(Vec2 screenPoint, const Camera* eventCamera) const override;

 private:
  Ref<Collider> mycollider;
  Ref<RectTransform> rectTransform;
};

}  // namespace sv
