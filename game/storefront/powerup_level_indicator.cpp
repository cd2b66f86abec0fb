/*
 * Sets the two backing images once at the start and the fill every frame, all on the same
 * ten-level scale.
 */
#include "game/storefront/powerup_level_indicator.h"

#include <algorithm>

#include "engine/ui/image.h"

namespace sv {

namespace {

float Fraction(int levels) {
  // The cast keeps this from being an integer division: 7 levels give 0.7, and 12 give 1.2, cut to
  // 1.
  return std::clamp(static_cast<float>(levels) / PowerupLevelIndicator::kRoom, 0.0f, 1.0f);
}

}  // namespace

void PowerupLevelIndicator::Start() {
  float room = Fraction(levelAmount);
  if (Image* image = background.Get()) image->SetFillAmount(room);
  if (Image* image = overlay.Get()) image->SetFillAmount(room);
}

void PowerupLevelIndicator::Update() {
  if (currentLevel > levelAmount) currentLevel = levelAmount;
  if (Image* image = fill.Get()) image->SetFillAmount(Fraction(currentLevel));
}

}  // namespace sv
