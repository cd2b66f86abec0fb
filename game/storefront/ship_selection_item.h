#pragma once
#include <string>

#include "engine/core/component.h"

namespace sv {

class GameObject;
class Image;
class RectTransform;
class ShipSelectPopup;
class SpriteCatalogue;
class Text;
struct Sprite;

// One ship's tile in the shop. An owned ship shows its picture and bonus list and is equipped
// by a tap; a locked one shows its prices under a lock cover and opens the buy popup.
class ShipSelectionItem : public Component {
 public:
  int shipID = 0;
  Ref<Image> selectedOutlineImage;  // shown while this ship is the one flown
  Ref<GameObject> lockOverlay;
  Ref<Text> costText;
  Ref<RectTransform> shipTransform;
  Ref<Image> shipImage;
  Ref<Image> shipShadowImage;
  bool hasBonuses = true;
  Ref<GameObject> bonusList;
  std::string bonusesText;  // shown in the buy popup
  // Found before the first frame on the object named "ShipSelectCanvas" when not set.
  Ref<ShipSelectPopup> shipSelectPopup;
  float originalShipYPos = 0;
  int shipCost_Coins = 0;
  int shipCost_Gems = 0;
  // Where the ship's picture comes from.
  const SpriteCatalogue* sprites = nullptr;

  void Start() override;
  void Update() override { UpdateButtonSprite(); }

  void UpdateButton();
  void UpdateLockUI();
  void UpdateButtonSprite();
  // Equips an owned ship; opens the buy popup for a locked one.
  void Button_Select();

  // The ship's picture (nullptr before the first frame or without art).
  const Sprite* Icon() const { return icon_; }

  // The lock cover's price text for these prices.
  static std::string PriceText(int coins, int gems);

 private:
  const Sprite* icon_ = nullptr;
};

}  // namespace sv
