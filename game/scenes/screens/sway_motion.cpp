/*
 * Turns elapsed real time into an eased position between two points, repeating without end.
 */
#include "game/scenes/screens/sway_motion.h"

#include <cmath>

#include "engine/frame/engine.h"
#include "engine/ui/rect_transform.h"

namespace sv {

void SwayMotion::Update() {
  auto* rect = GetComponent<RectTransform>();
  // Also keeps a zero period out of the divisions below.
  if (!rect || seconds <= 0) return;
  time = std::fmod(time + engine().time.unscaledDeltaTime, seconds);
  float wave = 0.5f - 0.5f * std::cos(6.2831853f * time / seconds);  // 0 at both ends, 1 midway
  rect->anchoredPosition = from + (to - from) * wave;
}

}  // namespace sv
