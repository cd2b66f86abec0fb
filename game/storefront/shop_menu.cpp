/*
 * Switches between the three shop tabs, with each tab button going through the private OpenTab.
 * Start saves the buttons' own colours before it opens the first tab; the order matters because
 * OpenTab recolours the buttons, and a colour read afterwards could be the selected one.
 */
#include "game/storefront/shop_menu.h"

#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "game/shop/shop_exit.h"

namespace sv {

namespace {

Color ColorOf(const Ref<Image>& button, Color fallback) {
  const Image* image = button.Get();
  return image ? image->color : fallback;
}

}  // namespace

void ShopMenu::Start() {
  DefaultChooseShipTabButtonColor =
      ColorOf(ChooseShipTabButtonSprite, DefaultChooseShipTabButtonColor);
  DefaultPowerupTabButtonColor = ColorOf(PowerupTabButtonSprite, DefaultPowerupTabButtonColor);
  DefaultShopTabButtonColor = ColorOf(ShopTabButtonSprite, DefaultShopTabButtonColor);
  Button_PowerupsTab();
}

void ShopMenu::OpenTab(Ref<Screen>& tab) {
  // Index i means the same tab in all three arrays. The chosen tab is matched by the address of
  // the member, not by its screen, so callers must pass one of these members; a copy would match
  // none and hide every tab.
  Ref<Screen>* tabs[] = {&ChooseShipTabCanvas, &PowerupsTabCanvas, &ShopTabCanvas};
  Ref<Image>* buttons[] = {&ChooseShipTabButtonSprite, &PowerupTabButtonSprite,
                           &ShopTabButtonSprite};
  const Color defaults[] = {DefaultChooseShipTabButtonColor, DefaultPowerupTabButtonColor,
                            DefaultShopTabButtonColor};
  for (int i = 0; i < 3; ++i) {
    bool chosen = tabs[i] == &tab;
    if (Screen* screen = tabs[i]->Get()) screen->SetShown(chosen);
    if (Image* button = buttons[i]->Get())
      button->color = chosen ? SelectedButtonColor : defaults[i];
  }
  open_ = tab;
}

void ShopMenu::Button_ShipCustomisationTab() {
  OpenTab(ChooseShipTabCanvas);
}

void ShopMenu::Button_PowerupsTab() {
  OpenTab(PowerupsTabCanvas);
}

void ShopMenu::Button_ShopTab() {
  OpenTab(ShopTabCanvas);
}

void ShopMenu::Button_Back() {
  if (ShopExit* leave = exit.Get()) leave->Button_Back();
}

}  // namespace sv
