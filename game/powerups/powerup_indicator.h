#pragma once
#include "engine/core/component.h"

namespace sv {

class Image;
class SpriteCatalogue;
class Text;

// One running powerup in the indicator column: the card's icon and, for a timed powerup, the
// seconds left rounded up ("8s" with 7.2 s to go).
class PowerupIndicator : public Component {
 public:
  int ID = -1;
  bool hasDuration = false;
  float duration = 0;                        // seconds left
  const SpriteCatalogue* sprites = nullptr;  // where the card icons are found

  void Init(int _id, float _duration);
  void Update() override;

 private:
  Ref<Image> icon_;
  Ref<Text> textRenderer_;
};

}  // namespace sv
