/*
 * Shows one card's slot and hands the card to the popup on a tap. Start takes the card from the
 * catalogue and looks up the slot's pieces once; Update then derives the locked, for-sale and
 * bought looks again each frame from what the card reports. Each piece is tested before use, so a
 * slot that lacks one still shows the rest.
 */
#include "game/storefront/powerup_shop_item.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/powerups/powerup_list.h"
#include "game/storefront/powerup_level_indicator.h"
#include "game/storefront/powerup_selected_popup.h"

namespace sv {

namespace {

constexpr const char* kPopupObject = "PowerupSelectCanvas";

void Show(GameObject* object, bool shown) {
  // SetActive runs only on a real change, so Update can ask for the same state every frame without
  // touching the object.
  if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

template <class T>
void Show(const Ref<T>& part, bool shown) {
  if (T* p = part.Get()) Show(&p->gameObject(), shown);
}

Color Grey(float level) {
  return {level, level, level, 1};
}

}  // namespace

// Pieces are found by child name, and a missing child is logged and skipped. buttonImage and
// powerupSelectedPopup are searched for only when they do not point at a live object, so ones
// wired up beforehand are kept.
void PowerupShopItem::FindParts() {
  GameObject& self = gameObject();
  auto child = [&self](const char* name) {
    GameObject* found = self.FindChild(name);
    if (!found) Log::Warning("powerup slot \"" + self.name + "\" has no child \"" + name + "\"");
    return found;
  };
  if (!buttonImage.Alive()) buttonImage = GetComponent<Image>();
  if (GameObject* o = child("Icon")) iconImage = o->GetComponent<Image>();
  if (GameObject* o = child("UpgradeIcon")) upgradeIconImage = o->GetComponent<Image>();
  lockedImage = child("LockedIcon");
  if (GameObject* o = child("LockedText")) lockedText = o->GetComponent<Text>();
  if (GameObject* o = child("NameText")) nameText = o->GetComponent<Text>();
  if (GameObject* o = child("BuyText")) buyText = o->GetComponent<Text>();
  levelIndicator = self.GetComponentInChildren<PowerupLevelIndicator>(true);
  if (!powerupSelectedPopup.Alive()) {
    GameObject* popup = scene().Find(kPopupObject);
    if (popup) powerupSelectedPopup = popup->GetComponent<PowerupSelectedPopup>();
  }
}

void PowerupShopItem::Start() {
  // The card comes first because the icon lookup and the bar's length below both read it. Without
  // a catalogue the slot keeps the card it already holds.
  if (const PowerupList* list = PowerupList::Instance()) card = list->GetPowerup(ID);
  FindParts();
  if (Image* icon = iconImage.Get(); icon && sprites)
    icon->sprite = sprites->Find(card.icon, "powerup slot");
  if (PowerupLevelIndicator* bar = levelIndicator.Get()) bar->levelAmount = card.MaxLevel();
}

void PowerupShopItem::Update() {
  bool unlocked = card.IsUnlocked();
  int level = card.GetLevel();
  // An unlocked card at level 0 is for sale, and level 1 or more means bought. A locked card never
  // counts as bought, whatever its level.
  bool bought = unlocked && level >= 1;
  bool upgradeInCoins = bought && card.CanLevelUp_WithCoins();

  if (Image* image = buttonImage.Get())
    image->color = unlocked ? buttonUnlockedColor : buttonLockedColor;
  // Two cases share the 0.5 grey: a locked card, and a bought one whose next level is payable in
  // coins, which also gets the upgrade icon below.
  if (Image* icon = iconImage.Get()) icon->color = Grey(!unlocked || upgradeInCoins ? 0.5f : 1);
  Show(lockedImage.Get(), !unlocked);
  Show(lockedText, !unlocked);
  if (Text* label = lockedText.Get(); label && !unlocked)
    label->text = "UNLOCKED AT RANK " + std::to_string(card.unlockLevel);
  Show(nameText, unlocked);
  if (Text* label = nameText.Get(); label && unlocked) label->text = card.name;
  Show(buyText, unlocked && !bought);
  Show(levelIndicator, bought);
  // The level is passed on only while the bar is shown; a hidden bar keeps its last value.
  if (PowerupLevelIndicator* bar = levelIndicator.Get(); bar && bought) bar->currentLevel = level;
  // Set once per frame rather than off and on again, so its pulse runs on undisturbed.
  Show(upgradeIconImage, upgradeInCoins);
}

void PowerupShopItem::SelectPowerup() {
  if (PowerupSelectedPopup* popup = powerupSelectedPopup.Get()) {
    popup->SelectPowerup(this, card);
  } else {
    Log::Warning("powerup slot \"" + gameObject().name + "\" has no popup to open");
  }
}

}  // namespace sv
