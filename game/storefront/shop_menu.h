#pragma once
#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace sv {

class Image;
class Screen;
class ShopExit;

// The shop's tab switcher: ships, powerup cards and gem packs, one screen shown at a time with
// its tab button in the selected colour. The shop always opens on the powerup cards.
class ShopMenu : public Component {
 public:
  Ref<Screen> ChooseShipTabCanvas;
  Ref<Screen> PowerupsTabCanvas;
  Ref<Screen> ShopTabCanvas;
  Ref<Image> ChooseShipTabButtonSprite;
  Ref<Image> PowerupTabButtonSprite;
  Ref<Image> ShopTabButtonSprite;
  Color SelectedButtonColor = Color::White();
  // Each button's own colour, taken from the button before the first frame.
  Color DefaultChooseShipTabButtonColor = Color::White();
  Color DefaultPowerupTabButtonColor = Color::White();
  Color DefaultShopTabButtonColor = Color::White();
  // Leaves the shop (one fade-out, also for the back key).
  Ref<ShopExit> exit;

  void Start() override;

  void Button_ShipCustomisationTab();
  void Button_PowerupsTab();
  void Button_ShopTab();
  void Button_Back();

  // The tab shown now: the screen of the open tab, nullptr before the first frame.
  const Screen* OpenTab() const { return open_.Get(); }

 private:
  void OpenTab(Ref<Screen>& tab);
  Ref<Screen> open_;
};

}  // namespace sv
