#include "engine/ui/button.h"
#include "game/flow/screen_switch.h"
#include "game/tutorials/tutorial_game.h"

namespace sv {

namespace {

void SetInteractable(const Ref<Button>& button, bool on) {
  if (Button* b = button.Get()) b->interactable = on;
}

void SetButtonOn(const Ref<GameObject>& object, bool on) {
  GameObject* o = object.Get();
  if (Button* button = o ? o->GetComponent<Button>() : nullptr) button->interactable = on;
}

}  // namespace

void Tutorial_Game::StartShopTutorial() {
  if (shopGateOpen) return;  // the screens that lead here call once; a second call changes nothing
  shopGateOpen = true;
  for (const Ref<Button>* button : {&gameoverRetryButton, &gameoverShopButton, &gameoverShareButton,
                                    &gameoverAcheivementsButton, &gameoverLeaderboardButton})
    SetInteractable(*button, false);
  StartRoutine(ShopGate());
}

// The game-over screen stays up behind the gate and time runs on.
Routine Tutorial_Game::ShopGate() {
  WaitSeconds before{startDelay_shopTutorialStart};
  co_await before;
  SetShown(shopBackground, true);
  SetShown(tutorialShopButton, true);
  SetButtonOn(tutorialShopButton, false);
  canContinue = false;
  SetShown(continueButton, true);
  SetShown(shopDialogue1, true);
  shownDialogue = shopDialogue1;
  WaitUntil pressed{[this] { return canContinue; }};
  co_await pressed;

  SetShown(shopDialogue1, false);
  SetShown(continueButton, false);
  canContinue = false;
  SetShown(shopDialogue2, true);
  shownDialogue = shopDialogue2;
  // The player's press on the highlighted button takes them to the shop, where the shop
  // tutorial goes on; the game-over buttons stay off.
  SetButtonOn(tutorialShopButton, true);
}

}  // namespace sv
