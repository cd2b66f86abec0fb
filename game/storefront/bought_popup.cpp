/*
 * Gives the three kinds of purchase their titles and sends them through Announce, which fills in
 * the picture and text, triggers the animation and plays the fanfare.
 */
#include "game/storefront/bought_popup.h"

#include "engine/core/game_object.h"
#include "engine/render/animator.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/services/audio_manager.h"

namespace sv {

void BoughtPopup::ShipBought(const Sprite* _icon) {
  Announce(_icon, "NEW\nSHIP");
}

void BoughtPopup::PowerupBought(const Sprite* _icon) {
  Announce(_icon, "NEW\nPOWERUP!");
}

void BoughtPopup::PowerupUpgraded(const Sprite* _icon) {
  Announce(_icon, "POWERUP\nUPGRADED!");
}

void BoughtPopup::Announce(const Sprite* sprite, const std::string& title) {
  // Recorded before any reference is looked up, so LastTitle is right even when the popup has no
  // label. Each part below is optional and skipped when absent.
  lastTitle_ = title;
  if (Image* picture = icon.Get()) picture->sprite = sprite;
  if (Text* label = titleText.Get()) label->text = title;
  if (Animator* animator = anim.Get()) animator->SetTrigger("Appear");
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX("Rank_NewRank");
}

}  // namespace sv
