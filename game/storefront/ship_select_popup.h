#pragma once
#include <string_view>

#include "engine/core/component.h"

namespace sv {

class BoughtPopup;
class Button;
class Image;
class Screen;
class ShipSelectionItem;
class SlidePopupUI;
class Text;

// The buy popup of a locked ship: its picture and bonuses, and one button per currency it is
// sold for, each usable only while the wallet covers that price. A purchase charges the wallet,
// marks the ship owned and equips it in one write, then announces the new ship and closes.
class ShipSelectPopup : public Component {
 public:
  Ref<Button> buyButton_Coins;
  Ref<Button> buyButton_Gems;
  Ref<Text> buyButtonText_Coins;
  Ref<Text> buyButtonText_Gems;
  Ref<Image> shipImage;
  Ref<Image> shipShadowImage;
  Ref<Text> bonusesText;
  Ref<SlidePopupUI> popup;
  Ref<BoughtPopup> boughtPopup;
  Ref<ShipSelectionItem> shipItemRef;
  Ref<Screen> canvas;

  // Switches its own screen off until a tile opens it.
  void Start() override;
  // Keeps the buttons to what the wallet covers while the popup is up.
  void Update() override;

  void SelectShip(ShipSelectionItem* _shipItemRef);
  void RefreshPopup();
  void UpdateBonusesText();
  void Button_Buy_Coins();
  void Button_Buy_Gems();
  void DeselectShip();

 private:
  void UpdateBuyButtons();
  // Charges `price` from the wallet under `walletKey` for the tile's ship, then refreshes the
  // tile, reports the achievement, announces the ship and closes; nothing when not covered.
  void BuyShip(std::string_view walletKey, int price, const char* sound);
};

}  // namespace sv
