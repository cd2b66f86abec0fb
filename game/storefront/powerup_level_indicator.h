#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"

namespace sv {

class Image;

// A card's level bar on its shop slot, with room for ten levels: the background (and the
// overlay on it) shows how many levels the card has, the fill how many are bought. Fractions
// stop at a full bar, so a card with more than ten levels shows a full bar from level ten on.
class PowerupLevelIndicator : public Component {
 public:
  static constexpr int kRoom = 10;  // levels the bar has room for

  int currentLevel = 0;
  int levelAmount = 10;  // the card's number of levels
  Ref<Image> background;
  Ref<Image> overlay;
  Ref<Image> fill;

  void Start() override;
  void Update() override;
};

}  // namespace sv
