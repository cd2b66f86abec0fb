/*
 * Plays the shop tutorial in the real scene and checks when it starts, what it shows at each step,
 * what the purchase costs and when it counts as passed. One test taps through by hand and compares
 * the visible pieces after each tap; the wallet and repeat tests let ShopBot do the tapping and
 * look at the outcome. Profile values written through Prefs before OpenShop set up each case,
 * since the scene is loaded after them.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "game/presentation/slide_popup_ui.h"
#include "game/presentation/spotlight_backdrop.h"
#include "game/storefront/powerup_selected_popup.h"
#include "game/storefront/shop_menu.h"
#include "platform/headless/shop_bot.h"
#include "tests/game/storefront/shop_tutorial_fixture.h"

namespace sv::testing {
namespace {

using Names = std::vector<std::string>;

class TutorialShopTest : public ShopTutorialFixture {
 protected:
  // Looked up on each call, so no pointer is kept across the scene loads that OpenShop makes.
  PowerupSelectedPopup* Popup() const {
    return engine->scene().Find("PowerupSelectCanvas")->GetComponent<PowerupSelectedPopup>();
  }
  Button* PopupButton(const char* name) const {
    return Popup()->gameObject().FindChild(name)->GetComponent<Button>();
  }
  // Whether the veil's window is cut around the shown highlight, and that one lies over the
  // shop's own button.
  void ExpectLit(const char* highlight, const char* shopButton) {
    GameObject* lit = layer->FindChild(highlight);
    auto* veil = layer->FindChild("Backdrop")->GetComponent<SpotlightBackdrop>();
    EXPECT_EQ(veil->Focus(), lit->GetComponent<RectTransform>()) << highlight;
    GameObject* target = engine->scene().Find(shopButton);
    ASSERT_NE(target, nullptr) << shopButton;
    // Only the centre of the shop's button has to lie in the highlight; its edges are not
    // compared.
    Rect r = target->GetComponent<RectTransform>()->ScreenRect();
    Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
    EXPECT_TRUE(lit->GetComponent<RectTransform>()->ContainsScreenPoint(centre))
        << highlight << " does not cover " << shopButton;
  }
};

TEST_F(TutorialShopTest, StartsOnlyOnTheFirstVisitWithARank) {
  struct Case {
    int rank, passed;
    bool due;
  };
  // Each case writes its rank and flag and loads the scene again. Rank 7 shows that the tutorial
  // is still due at a later rank as long as it has not been passed.
  for (Case c : {Case{0, 0, false}, Case{1, 0, true}, Case{1, 1, false}, Case{7, 0, true}}) {
    SCOPED_TRACE("rank " + std::to_string(c.rank) + ", passed " + std::to_string(c.passed));
    OpenShop(c.rank, 100, c.passed);
    EXPECT_EQ(tutorial->IsRunning(), c.due);
    EXPECT_EQ(Shown(), (c.due ? Names{"ShopDialogue1", "TutorialContinueButton"} : Names{}));
    EXPECT_EQ(layer->FindChild("TouchGuard")->ActiveSelf(), c.due);
  }
}

TEST_F(TutorialShopTest, WalksThroughTheTabsAndBuysTheFirstNukeLevelWithCoins) {
  OpenShop(1, 140);
  // The shop behind the tutorial takes no taps: its tabs stay as they are.
  const Screen* cards = engine->scene().Find("ShopCanvas")->GetComponent<ShopMenu>()->OpenTab();
  // Tap itself asserts that the button exists and is active, so an unchanged tab means the press
  // did not get through.
  Tap("ShipsTabButton");
  EXPECT_EQ(engine->scene().Find("ShopCanvas")->GetComponent<ShopMenu>()->OpenTab(), cards);

  struct TabStep {
    const char* dialogue;
    const char* highlight;
    const char* shopButton;
  };
  // The ships tab stays lit for two dialogues, so its highlight appears twice in a row.
  for (TabStep s : {TabStep{"ShopDialogue2", "PowerupsTabHighlight", "PowerupsTabButton"},
                    TabStep{"ShopDialogue3", "ShipsTabHighlight", "ShipsTabButton"},
                    TabStep{"ShopDialogue4", "ShipsTabHighlight", "ShipsTabButton"},
                    TabStep{"ShopDialogue5", "GemsTabHighlight", "GemsTabButton"},
                    TabStep{"PowerupDialogue1", "CardHighlight", "Slot_0"}}) {
    Tap("TutorialContinueButton");
    EXPECT_EQ(Shown(), (Names{"Backdrop", s.highlight, s.dialogue, "TutorialContinueButton"}));
    ExpectLit(s.highlight, s.shopButton);
  }
  // The continue button is gone from this step, leaving the lit card as the way on.
  Tap("TutorialContinueButton");
  EXPECT_EQ(Shown(), (Names{"Backdrop", "CardHighlight", "PowerupDialogue2"}));

  // The lit card opens its popup, which can be neither dragged nor closed by its own buttons.
  Tap("CardHighlight");
  EXPECT_EQ(Shown(), Names{});
  EXPECT_EQ(Popup()->card.name, "Nuke!");
  EXPECT_FALSE(PopupButton("PopupPanel/CloseButton")->IsInteractable());
  EXPECT_FALSE(PopupButton("BackgroundOverlay")->IsInteractable());
  EXPECT_FALSE(Popup()->popup->canDrag);
  // Tap runs only three frames, in which the layer is empty; the next step is expected once the
  // popup has had 60 more.
  Step(60);
  EXPECT_EQ(Shown(), (Names{"Backdrop", "BuyHighlight", "PowerupDialogue3"}));
  ExpectLit("BuyHighlight", "PayCoinsButton");
  EXPECT_EQ(NukeLevel(), 0);

  Tap("BuyHighlight");
  EXPECT_EQ(NukeLevel(), 1);
  EXPECT_EQ(Prefs::GetInt("Money"), 40);
  EXPECT_EQ(Prefs::GetInt("Gems"), 0);
  EXPECT_EQ(Shown(),
            (Names{"Backdrop", "BackHighlight", "PowerupDialogue4", "TutorialContinueButton"}));
  ExpectLit("BackHighlight", "Back");
  Tap("TutorialContinueButton");
  EXPECT_EQ(Shown(),
            (Names{"Backdrop", "BackHighlight", "PowerupDialogue5", "TutorialContinueButton"}));
  // The card is already paid for, but the flag waits for the last tap. A game closed between the
  // two gets the tutorial again.
  EXPECT_EQ(Prefs::GetInt("TutorialPassed_Shop"), 0);

  Tap("TutorialContinueButton");
  EXPECT_EQ(Shown(), Names{});
  EXPECT_FALSE(tutorial->IsRunning());
  EXPECT_EQ(Prefs::GetInt("TutorialPassed_Shop"), 1);
  EXPECT_EQ(NukeLevel(), 1);
  // The popup stays open and works as usual again.
  EXPECT_TRUE(Popup()->popup->isOpen);
  EXPECT_TRUE(Popup()->popup->canDrag);
  EXPECT_TRUE(PopupButton("PopupPanel/CloseButton")->IsInteractable());
  EXPECT_TRUE(PopupButton("BackgroundOverlay")->IsInteractable());
  // Clicked directly, because Tap would press the middle of the overlay and not a spot beside the
  // panel.
  PopupButton("BackgroundOverlay")->Click();  // a tap beside the panel
  Step(30);
  EXPECT_FALSE(Popup()->popup->isOpen);
}

TEST_F(TutorialShopTest, WhatTheWalletLacksOfTheFirstLevelIsOnTheHouse) {
  struct Case {
    int money, after;
  };
  // The purchase takes at most the price of 100: 60 coins drop to 0 and the card still comes,
  // exactly 100 also leaves 0, and 250 leaves 150.
  for (Case c : {Case{0, 0}, Case{60, 0}, Case{100, 0}, Case{250, 150}}) {
    SCOPED_TRACE(std::to_string(c.money) + " coins");
    // The case before has bought the card, and Prefs keeps its level across scene loads.
    Prefs::SetInt("Card_Nuke!_Level", 0);
    OpenShop(1, c.money);
    ShopBot bot;
    bot.Begin();
    // The frame limit turns a stuck tutorial into a failed expectation instead of an endless loop.
    // The bot acts before each step so that its taps belong to that frame.
    for (int frame = 0; frame < 2000 && tutorial->IsRunning(); ++frame) {
      bot.BeforeFrame(*engine);
      Step();
    }
    EXPECT_FALSE(tutorial->IsRunning()) << "the bot did not get through the tutorial";
    EXPECT_EQ(NukeLevel(), 1);
    EXPECT_EQ(Prefs::GetInt("Money"), c.after);
    EXPECT_EQ(Prefs::GetInt("TutorialPassed_Shop"), 1);
  }
}

TEST_F(TutorialShopTest, ATutorialRunAgainAfterItsPurchaseChargesNothingMore) {
  // Cut short after its purchase last time: the card is kept, nothing more is charged.
  Prefs::SetInt("Card_Nuke!_Level", 1);
  // The shop flag is written as 0 here, so the tutorial is due although the card is already at
  // level 1.
  OpenShop(1, 140);
  ShopBot bot;
  bot.Begin();
  for (int frame = 0; frame < 2000 && tutorial->IsRunning(); ++frame) {
    bot.BeforeFrame(*engine);
    Step();
  }
  // The level must stay at 1 and not rise to 2. The flag at the end also proves that the tutorial
  // really ran, since OpenShop had set it to 0.
  EXPECT_EQ(NukeLevel(), 1);
  EXPECT_EQ(Prefs::GetInt("Money"), 140);
  EXPECT_EQ(Prefs::GetInt("TutorialPassed_Shop"), 1);
}

}  // namespace
}  // namespace sv::testing
