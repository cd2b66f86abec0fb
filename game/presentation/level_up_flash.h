#pragma once
#include <string>

#include "engine/core/component.h"

namespace sv {

class Text;

// A short word across the middle of the play area ("LEVEL 3"): the label springs in from large
// and faint, holds, then fades away. It runs on game time, so a pause holds it where it is.
// Sits on an object that stays active; the label's object is shown only while it plays.
class LevelUpFlash : public Component {
 public:
  Ref<Text> label;
  float popSeconds = 0.2f;
  float holdSeconds = 0.8f;
  float fadeSeconds = 0.3f;
  float startScale = 1.8f;

  void Start() override;
  void Update() override;

  void Flash(const std::string& text);
  bool IsFlashing() const { return playing_; }

 private:
  void Apply();
  float age_ = 0;
  bool playing_ = false;
};

}  // namespace sv
