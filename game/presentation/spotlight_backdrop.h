#pragma once
#include <array>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sv {

class RectTransform;

// A dark veil over the whole screen with a window cut around the first shown element of
// `focuses`: the player sees that element (and only it) lit, and touches outside the window
// land on the veil. With no focus shown the veil covers everything. The four pieces are
// children of the veil's element, laid out around the window every frame.
class SpotlightBackdrop : public Component {
 public:
  std::vector<Ref<RectTransform>> focuses;
  // Top, bottom, left, right of the window.
  std::array<Ref<RectTransform>, 4> pieces;

  void Start() override { Layout(); }
  void Update() override { Layout(); }
  void Layout();
  // The focus the window is cut around now, or nullptr.
  RectTransform* Focus() const;
};

}  // namespace sv
