#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/routine.h"

namespace sv {

class Button;
class GameObject;
class PowerupSelectedPopup;
class PowerupShop;
class PowerupShopItem;
class SlidePopupUI;

// The first visit to the shop after the player has earned a rank: dialogues walk through the
// three tabs, then the player opens the "Nuke!" card and buys its first level with coins (the
// run after it teaches the nuke). A backdrop lights one of the shop's buttons at a time; the
// player goes on with the continue button or with the lit button. "TutorialPassed_Shop" is
// written only at the very end, so a visit cut short runs the whole tutorial again next time.
// Time runs on as usual: the shop never freezes the game.
class Tutorial_Shop : public Component {
 public:
  Ref<GameObject> continueButton;  // its click runs Continue()
  Ref<GameObject> background;
  Ref<GameObject> shopDialogue1, shopDialogue2, shopDialogue3, shopDialogue4, shopDialogue5;
  Ref<GameObject> powerupsTabButton, shipsTabButton, shopTabButton;
  Ref<GameObject> powerupDialogue1, powerupDialogue2, powerupDialogue3, powerupDialogue4,
      powerupDialogue5;
  // The lit slot of the card to buy; its click runs Continue(). The slot itself is found in
  // `powerupShop`'s grid by the card's name once the grid is built, and the lit copy follows it.
  Ref<GameObject> powerupButton;
  Ref<PowerupShop> powerupShop;
  std::string cardName = "Nuke!";
  // Seconds after the card's popup was opened, for it to slide in.
  float StartDelay_PowerupSelected = 0.6f;
  Ref<GameObject> buyPowerupButton;  // its click runs Continue()
  Ref<GameObject> backButton;
  Ref<PowerupSelectedPopup> powerupSelectPopup;
  Ref<SlidePopupUI> powerupSelectSlideUI;
  Ref<Button> powerupSelect_backButton;
  Ref<Button> powerupSelect_backgroundBackButton;
  // Shown from the start to the end of the tutorial: keeps taps off the shop behind it.
  Ref<GameObject> touchGuard;

  void Start() override;
  void Continue() { canContinue = true; }

  // Whether the tutorial is under way (false before it starts, once it ended, or when it was
  // not due).
  bool IsRunning() const { return running_; }
  // Whether this visit is the one that teaches the shop: a rank earned, the tutorial not passed.
  static bool IsDue();

 private:
  Routine PowerupTutorial();
  Routine ShowAndWait(Ref<GameObject> dialogue);
  Routine WaitForContinue();
  void EnableDialogue(GameObject* dialogue);
  void DisableDialogue(GameObject* dialogue);
  void LockPopup(bool locked);
  void BuyTheCard();
  PowerupShopItem* FindCardSlot() const;

  bool canContinue = false;
  bool running_ = false;
  Ref<PowerupShopItem> slot_;
};

}  // namespace sv
