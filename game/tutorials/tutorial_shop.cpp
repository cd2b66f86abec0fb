/*
 * Walks the player through the shop's tabs and then through buying one card, as a single routine
 * started by Start() when IsDue() holds. Each stop switches on a lit button, shows a dialogue and
 * waits for canContinue, which Continue() raises from whichever button is meant to lead on. The
 * purchase part locks the card's popup, opens it through the slot and buys through the popup
 * itself. Both the full path and the one without a card end in the same cleanup, and the pass is
 * written last, after the card's level has been checked.
 */
#include "game/tutorials/tutorial_shop.h"

#include <algorithm>

#include "engine/core/game_object.h"
#include "engine/core/log.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "game/names/profile_keys.h"
#include "game/presentation/screen_rect_follower.h"
#include "game/presentation/slide_popup_ui.h"
#include "game/presentation/spotlight_backdrop.h"
#include "game/services/audio_manager.h"
#include "game/storefront/powerup_selected_popup.h"
#include "game/storefront/powerup_shop.h"
#include "game/storefront/powerup_shop_item.h"

namespace sv {

namespace keys = profile_keys;

namespace {

void Show(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}

// The veil cuts its window around the lit button now, not a frame later.
void Relayout(const Ref<GameObject>& background) {
  GameObject* veil = background.Get();
  if (auto* spotlight = veil ? veil->GetComponent<SpotlightBackdrop>() : nullptr) {
    spotlight->Layout();
  }
}

}  // namespace

bool Tutorial_Shop::IsDue() {
  return Prefs::GetInt(keys::kTutorialPassedShop, 0) == 0 && Prefs::GetInt(keys::kRank, 0) > 0;
}

void Tutorial_Shop::Start() {
  for (const Ref<GameObject>* hidden :
       {&continueButton, &background, &shopDialogue1, &shopDialogue2, &shopDialogue3,
        &shopDialogue4, &powerupDialogue1, &powerupDialogue2, &powerupDialogue3, &powerupDialogue4,
        &powerupDialogue5, &powerupButton, &buyPowerupButton, &backButton, &touchGuard}) {
    Show(*hidden, false);
  }
  // On a visit that is not due, the touch guard stays hidden and running_ stays false.
  if (!IsDue()) return;
  running_ = true;
  Show(touchGuard, true);
  StartRoutine(PowerupTutorial());
}

void Tutorial_Shop::EnableDialogue(GameObject* dialogue) {
  Relayout(background);
  // Drops a press left from before, so it cannot skip the dialogue that is about to show.
  canContinue = false;
  if (dialogue) dialogue->SetActive(true);
  Show(continueButton, true);  // after the dialogue: it docks to the dialogue shown
}

void Tutorial_Shop::DisableDialogue(GameObject* dialogue) {
  if (dialogue) dialogue->SetActive(false);
  Show(continueButton, false);
  canContinue = false;
}

// Checks once a frame and does not lower the flag itself. EnableDialogue() has to run before each
// wait, or an old press would end it at once.
Routine Tutorial_Shop::WaitForContinue() {
  while (!canContinue) co_await NextFrame{};
}

// Leaves the dialogue up when it returns: the caller closes it with DisableDialogue() and changes
// the lit button in the same go.
Routine Tutorial_Shop::ShowAndWait(Ref<GameObject> dialogue) {
  EnableDialogue(dialogue.Get());
  co_await WaitForContinue();
}

// The back button, the veil behind the popup and the drag are locked together, so that none of
// them closes the card before the purchase.
void Tutorial_Shop::LockPopup(bool locked) {
  if (Button* close = powerupSelect_backButton.Get()) close->interactable = !locked;
  if (Button* veil = powerupSelect_backgroundBackButton.Get()) veil->SetEnabled(!locked);
  if (SlidePopupUI* slide = powerupSelectSlideUI.Get()) slide->canDrag = !locked;
}

PowerupShopItem* Tutorial_Shop::FindCardSlot() const {
  PowerupShop* shop = powerupShop.Get();
  if (!shop) return nullptr;
  // Looks at direct children only and returns the first whose card name matches; children without
  // a PowerupShopItem are passed over.
  for (GameObject* child : shop->gameObject().transform.Children()) {
    auto* item = child->GetComponent<PowerupShopItem>();
    if (item && item->card.name == cardName) return item;
  }
  return nullptr;
}

void Tutorial_Shop::BuyTheCard() {
  PowerupSelectedPopup* popup = powerupSelectPopup.Get();
  if (!popup) return;
  // Only the first level: a tutorial run again after a visit cut short must not buy a second.
  if (popup->card.name != cardName || popup->card.GetLevel() != 0) return;
  // The tutorial insists on this purchase, so it never fails for want of coins: whatever the
  // wallet lacks of the price is on the house, added in the same write as the level.
  int price = popup->card.GetLevelUpCost_Coins();
  // With a price of 100 and 30 coins the shortfall is 70; with 150 coins the difference is
  // negative and max() makes it 0.
  int shortfall = std::max(0, price - Prefs::GetInt(keys::kMoney, 0));
  popup->LevelUpPowerup(false, shortfall);
}

Routine Tutorial_Shop::PowerupTutorial() {
  co_await ShowAndWait(shopDialogue1);

  DisableDialogue(shopDialogue1.Get());
  Show(background, true);
  // The lit button goes on before the dialogue, because EnableDialogue() lays out the veil's
  // window and needs the button in place by then.
  Show(powerupsTabButton, true);
  co_await ShowAndWait(shopDialogue2);

  DisableDialogue(shopDialogue2.Get());
  Show(powerupsTabButton, false);
  Show(shipsTabButton, true);
  co_await ShowAndWait(shopDialogue3);

  DisableDialogue(shopDialogue3.Get());
  // The ships tab stays lit through this second dialogue.
  co_await ShowAndWait(shopDialogue4);

  DisableDialogue(shopDialogue4.Get());
  Show(shipsTabButton, false);
  Show(shopTabButton, true);
  co_await ShowAndWait(shopDialogue5);

  DisableDialogue(shopDialogue5.Get());
  Show(shopTabButton, false);
  slot_ = FindCardSlot();
  if (!slot_.Get()) {
    // Nothing to buy: the shop's tour is all this catalogue allows.
    Log::Warning("shop tutorial: the shop has no card named \"" + cardName +
                 "\"; the tutorial ends without its purchase");
  } else {
    if (GameObject* lit = powerupButton.Get()) {
      if (auto* follower = lit->GetComponent<ScreenRectFollower>()) {
        follower->target = slot_.Get()->GetComponent<RectTransform>();
        // Moves the lit copy onto the slot before it is shown, so it does not first appear
        // somewhere else.
        follower->Follow();
      }
    }
    Show(powerupButton, true);
    co_await ShowAndWait(powerupDialogue1);

    DisableDialogue(powerupDialogue1.Get());
    EnableDialogue(powerupDialogue2.Get());
    // EnableDialogue() has just shown the continue button; it is hidden again so that the player
    // goes on by pressing the lit slot.
    Show(continueButton, false);
    co_await WaitForContinue();  // the lit slot

    DisableDialogue(powerupDialogue2.Get());
    Show(background, false);
    Show(powerupButton, false);
    // Locked before the popup opens, so it cannot be closed while it slides in.
    LockPopup(true);
    if (PowerupShopItem* slot = slot_.Get()) slot->SelectPowerup();
    co_await WaitSeconds{StartDelay_PowerupSelected};

    Show(background, true);
    Show(buyPowerupButton, true);
    EnableDialogue(powerupDialogue3.Get());
    // As with the slot, the lit button alone should lead on, here the buy button.
    Show(continueButton, false);
    co_await WaitForContinue();  // the lit buy button

    DisableDialogue(powerupDialogue3.Get());
    BuyTheCard();
    Show(buyPowerupButton, false);
    if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX("UI_CoinsSpent");
    Show(backButton, true);
    co_await ShowAndWait(powerupDialogue4);

    DisableDialogue(powerupDialogue4.Get());
    co_await ShowAndWait(powerupDialogue5);
    DisableDialogue(powerupDialogue5.Get());
  }

  // Reached with or without a card. LockPopup(false) is harmless where nothing was locked and
  // needed where the purchase part ran.
  Show(backButton, false);
  Show(background, false);
  LockPopup(false);
  Show(touchGuard, false);
  running_ = false;
  // The next run's powerup tutorial needs the card: without it the shop tutorial stays due.
  if (slot_.Get() && Prefs::GetInt(keys::CardLevelKey(cardName), 0) < 1) {
    Log::Warning("shop tutorial: \"" + cardName +
                 "\" was not bought; the tutorial is offered again on the next visit");
    co_return;
  }
  // Reached with the card at level 1 or higher, or with no slot at all. A catalogue without the
  // card passes too, as otherwise the tour would come back on each visit.
  Prefs::SetInt(keys::kTutorialPassedShop, 1);
}

}  // namespace sv
