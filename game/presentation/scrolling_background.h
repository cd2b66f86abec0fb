#pragma once
#include "engine/core/component.h"

namespace sv {

class TiledImage;

// Slides the repeating space picture on its own object endlessly toward small x: every frame
// its texture offset grows by frame time x `scrollSpeed`. The offset is never wrapped; the
// picture repeats, so it slides without a seam.
class ScrollingBackground : public Component {
 public:
  float scrollSpeed = 0;  // picture widths per second of game time

  void Start() override;
  void Update() override;

 private:
  Ref<TiledImage> background;
};

}  // namespace sv
