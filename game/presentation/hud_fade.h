#pragma once
#include <vector>

#include "engine/core/component.h"

namespace sv {

class CanvasGroup;

// Keeps the run's display out of the player's way. While `hiddenWhileShown` (the main menu,
// which shows its own best distance) is up, the whole display is hidden and takes no touches.
// During the run each of `lines` fades to `fadedAlpha` while the ship flies beneath it and
// comes back once the ship has moved on.
class HudFade : public Component {
 public:
  Ref<GameObject> hiddenWhileShown;
  Ref<GameObject> ship;
  std::vector<Ref<CanvasGroup>> lines;
  float fadedAlpha = 0.25f;
  float fadeSeconds = 0.2f;  // real seconds from full to faded and back

  void Update() override;

  // Whether the ship's picture overlaps the element of `line` on the window.
  bool ShipUnder(const CanvasGroup& line) const;
};

}  // namespace sv
