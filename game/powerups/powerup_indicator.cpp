/*
 * Fills one indicator with its card's icon and counts its seconds down in game time. Init sets it
 * up once after the spawn; Update only rewrites the label and never removes the indicator, which
 * is left to PowerupManager.
 */
#include "game/powerups/powerup_indicator.h"

#include <cmath>
#include <string>

#include "engine/frame/engine.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/powerups/powerup_list.h"

namespace sv {

void PowerupIndicator::Init(int _id, float _duration) {
  icon_ = GetComponent<Image>();
  textRenderer_ = gameObject().GetComponentInChildren<Text>(true);
  if (Image* image = icon_.Get()) {
    const PowerupList* list = PowerupList::Instance();
    if (list && sprites) image->sprite = sprites->TryFind(list->GetPowerup(_id).icon);
  }
  if (Text* text = textRenderer_.Get()) text->text.clear();
  ID = _id;
  // A duration of 0 leaves hasDuration alone, so the label just cleared stays empty.
  if (_duration > 0) {
    duration = _duration;
    hasDuration = true;
  }
}

void PowerupIndicator::Update() {
  if (!hasDuration) return;
  duration -= engine().time.deltaTime;
  if (duration <= 0) {
    hasDuration = false;  // the label keeps its last text until the indicator goes
    return;
  }
  if (Text* text = textRenderer_.Get()) {
    // Rounding up means 0.3 s left still reads "1s"; the label never shows "0s".
    text->text = std::to_string(static_cast<int>(std::ceil(duration))) + "s";
  }
}

}  // namespace sv
