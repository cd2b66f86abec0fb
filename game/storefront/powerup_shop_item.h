#pragma once
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/vec2.h"
#include "game/content/card.h"

namespace sv {

class GameObject;
class Image;
class PowerupLevelIndicator;
class PowerupSelectedPopup;
class SpriteCatalogue;
class Text;

// One card's slot in the shop grid. Before its first frame it takes its card from the
// catalogue and finds its pieces among its children ("Icon", "UpgradeIcon", "LockedIcon",
// "LockedText", "NameText", "BuyText" and the level bar); every frame it shows the card's
// state: locked with the rank that unlocks it, for sale, or bought with its level and, when
// the next level is payable in coins, the upgrade hint. Tapping it opens the card's popup.
class PowerupShopItem : public Component {
 public:
  int ID = 0;
  Color buttonUnlockedColor{0.68f, 0.68f, 0.68f, 1};
  Color buttonLockedColor{0.25f, 0.25f, 0.25f, 1};
  const SpriteCatalogue* sprites = nullptr;  // where the card's icon is found by name

  Ref<Image> buttonImage;
  Ref<Image> iconImage;
  Ref<Image> upgradeIconImage;
  Ref<GameObject> lockedImage;
  Ref<Text> lockedText;
  Ref<Text> nameText;
  Ref<Text> buyText;
  Ref<PowerupLevelIndicator> levelIndicator;
  Ref<PowerupSelectedPopup> powerupSelectedPopup;
  Card card;

  void Start() override;
  void Update() override;

  void SelectPowerup();

 private:
  void FindParts();
};

}  // namespace sv
