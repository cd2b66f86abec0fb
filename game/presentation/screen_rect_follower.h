#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sv {

class RectTransform;

// Keeps an interface element laid over another element's rectangle on the screen, wherever
// that one is drawn (another screen, a scaled grid, a popup on its way in), grown by `padding`
// reference pixels on every side. The element's parent must have a layout rectangle.
class ScreenRectFollower : public Component {
 public:
  Ref<RectTransform> target;
  float padding = 0;

  void OnEnable() override { Follow(); }
  void Start() override { Follow(); }
  void Update() override { Follow(); }
  // Moves the element over the target now.
  void Follow();
};

}  // namespace sv
