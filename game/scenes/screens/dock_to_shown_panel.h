#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"

namespace sv {

class RectTransform;

// Keeps a button on the bottom-right corner of whichever of `panels` is shown (the first one),
// `offset` reference pixels from that corner: one continue button serves many speech panels.
// The panels and the button share a parent.
class DockToShownPanel : public Component {
 public:
  std::vector<Ref<RectTransform>> panels;
  Vec2 offset;

  void OnEnable() override { Dock(); }
  void Update() override { Dock(); }
  void Dock();
};

}  // namespace sv
