#pragma once
#include <string>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "game/content/card.h"

namespace sv {

class BoughtPopup;
class Button;
class GameObject;
class Image;
class PowerupShopItem;
class Screen;
class SlidePopupUI;
class SpriteCatalogue;
class Text;

// The popup of one card in the shop: its name, level, icon and description, a stats text that
// sets the current level's numbers beside the next level's (in green), and a coin and a gem
// button that buy the next level. It lives on the object of its own screen, which it hides
// before its first frame and shows at the first selection; the panel's motion is the slide-in
// popup's.
class PowerupSelectedPopup : public Component {
 public:
  // The colour of the next level's values in the stats text.
  static constexpr const char* kNextValueColor = "#00D92C";

  Ref<SlidePopupUI> popup;
  Ref<BoughtPopup> boughtPopup;
  const SpriteCatalogue* sprites = nullptr;  // where the card's icon is found by name

  Ref<Text> titleText;
  Ref<Text> levelText;
  Ref<Image> iconImage;
  Ref<GameObject> noStatsDescriptionGO;
  Ref<Text> descriptionText_NoStats;
  Ref<GameObject> statsDescriptionGO;
  Ref<Text> descriptionText_WithStats;
  Ref<Text> statsText;
  Ref<Button> payCoinsButton;
  Ref<Text> payCoins_costText;
  Ref<Text> payCoins_noBuyText;
  Ref<Button> payGemsButton;
  Ref<Text> payGems_costText;
  Ref<Text> payGems_noBuyText;

  Ref<PowerupShopItem> powerupItemRef;
  Card card;

  void Start() override;

  void SelectPowerup(PowerupShopItem* _powerupItemRef, Card _card);
  void DeselectPowerup();
  void RefreshPopup();
  void UpdateStatsText();
  void PayWithCoins();
  void PayWithGems();
  // Buys the next level in the chosen currency; the shop tutorial calls it directly.
  void LevelUpPowerup(bool _withGems);
  // The same, with coins the game adds for this purchase alone (see Card::LevelUp_WithCoins).
  void LevelUpPowerup(bool _withGems, int coinsGranted);

  // The stats text of `card` at its stored level, as UpdateStatsText writes it.
  static std::string StatsText(const Card& card);

 private:
  void RefreshPayButtons();
  void ReportAchievements(int levelBefore);

  Ref<Screen> canvas_;
  bool selectedOnce_ = false;
};

}  // namespace sv
