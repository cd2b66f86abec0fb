/*
 * Plays a label animation from one clock: Flash resets the age and shows the label, Update
 * advances it, and Apply works out scale and alpha from the age and hides the label at the end.
 */
#include "game/presentation/level_up_flash.h"

#include <algorithm>

#include "engine/frame/engine.h"
#include "engine/ui/text.h"

namespace sv {

void LevelUpFlash::Start() {
  // A Flash that ran before Start must stay visible.
  if (!playing_) {
    if (Text* text = label.Get()) text->gameObject().SetActive(false);
  }
}

void LevelUpFlash::Flash(const std::string& text) {
  Text* shown = label.Get();
  if (!shown) return;
  shown->text = text;
  shown->gameObject().SetActive(true);
  age_ = 0;
  playing_ = true;
  // Applied at once so the label does not appear with the scale and alpha left by the previous
  // flash.
  Apply();
}

void LevelUpFlash::Update() {
  if (!playing_) return;
  age_ += engine().time.deltaTime;
  Apply();
}

void LevelUpFlash::Apply() {
  Text* shown = label.Get();
  if (!shown) {
    playing_ = false;
    return;
  }
  float alpha = 1;
  float scale = 1;
  if (age_ < popSeconds) {
    float t = age_ / popSeconds;
    float ease = 1 - (1 - t) * (1 - t);  // fast in, gentle landing
    scale = startScale + (1 - startScale) * ease;
    alpha = ease;
  } else if (age_ > popSeconds + holdSeconds) {
    // With the defaults, age 1.15 gives t = 0.5 and alpha 0.5.
    float t = fadeSeconds > 0 ? (age_ - popSeconds - holdSeconds) / fadeSeconds : 1.0f;
    alpha = std::max(0.0f, 1 - t);
  }
  shown->transform().localScale = {scale, scale};
  shown->color.a = alpha;
  if (age_ >= popSeconds + holdSeconds + fadeSeconds) {
    playing_ = false;
    shown->gameObject().SetActive(false);
  }
}

}  // namespace sv
