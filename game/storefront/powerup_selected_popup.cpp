/*
 * Shows one card and sells its next level. SelectPowerup stores the card and fills the popup
 * through RefreshPopup, which picks the description layout, writes the stats and sets both pay
 * buttons. Either pay method ends in the two-argument LevelUpPowerup, which checks the chosen
 * wallet, buys, and only on a real rise in level notes the purchase, reports achievements and
 * announces it. It then refreshes the popup, so texts and buttons follow the new level.
 */
#include "game/storefront/powerup_selected_popup.h"
#include "game/shop/purchase_log.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/services/game_services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/presentation/slide_popup_ui.h"
#include "game/services/audio_manager.h"
#include "game/services/gp_resources.h"
#include "game/shop/purchase_log.h"
#include "game/storefront/bought_popup.h"
#include "game/storefront/powerup_shop_item.h"

namespace sv {

namespace {

void Show(GameObject* object, bool shown) {
  // Accepts null, and leaves an object alone that is already in the wanted state.
  if (object && object->ActiveSelf() != shown) object->SetActive(shown);
}

// Shows or hides a label, writing its text when shown.
void ShowLabel(const Ref<Text>& label, bool shown, const std::string& text = {}) {
  Text* t = label.Get();
  if (!t) return;
  // A label being hidden keeps its old text; callers need to pass text only when showing it.
  if (shown) t->text = text;
  Show(&t->gameObject(), shown);
}

void SetInteractable(const Ref<Button>& button, bool on) {
  if (Button* b = button.Get()) b->interactable = on;
}

// Wraps a value in rich-text colour tags, which the label has to interpret.
std::string Green(const std::string& value) {
  return std::string("<color=") + PowerupSelectedPopup::kNextValueColor + ">" + value + "</color>";
}

// A stat's value before the first level: no factor, or nothing of it.
std::string BaseValue(const CardStat& stat) {
  switch (stat.type) {
    case CardStatType::MULTIPLIER:
      return "x1";
    case CardStatType::VALUE:
      return "0";
  }
  return "";
}

void PlaySound(const std::string& name) {
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(name);
}

}  // namespace

void PowerupSelectedPopup::Start() {
  // The screen is a component on this same object.
  canvas_ = GetComponent<Screen>();
  // A selection made before this first frame keeps the screen up.
  if (Screen* screen = canvas_.Get(); screen && !selectedOnce_) screen->Hide();
}

void PowerupSelectedPopup::SelectPowerup(PowerupShopItem* _powerupItemRef, Card _card) {
  selectedOnce_ = true;
  // A selection can come before Start has run, when the handle is still empty, so it is looked up
  // here as well.
  if (!canvas_.Alive()) canvas_ = GetComponent<Screen>();
  if (Screen* screen = canvas_.Get()) screen->Show();
  powerupItemRef = _powerupItemRef;
  // The card has to be in place before RefreshPopup, which reads everything from it.
  card = std::move(_card);
  RefreshPopup();
  if (SlidePopupUI* slide = popup.Get()) slide->Open();
}

void PowerupSelectedPopup::DeselectPowerup() {
  if (SlidePopupUI* slide = popup.Get()) slide->Close();
}

void PowerupSelectedPopup::RefreshPopup() {
  int level = card.GetLevel();
  if (Text* t = titleText.Get()) t->text = card.name;
  if (Text* t = levelText.Get()) t->text = "Level " + std::to_string(level);
  // Without a sprite catalogue the image keeps the picture it had.
  if (Image* icon = iconImage.Get(); icon && sprites)
    icon->sprite = sprites->Find(card.icon, "powerup popup");

  // The two description layouts exclude each other; the stats text is written only for a card that
  // has stats.
  bool stats = card.HasStats();
  Show(statsDescriptionGO.Get(), stats);
  Show(noStatsDescriptionGO.Get(), !stats);
  if (stats) {
    if (Text* t = descriptionText_WithStats.Get()) t->text = card.description;
    UpdateStatsText();
  } else if (Text* t = descriptionText_NoStats.Get()) {
    t->text = card.description;
  }
  RefreshPayButtons();
}

void PowerupSelectedPopup::RefreshPayButtons() {
  // The order of the cases matters: a locked card shows its rank requirement whatever its level,
  // and the prices are asked for only when a next level exists. Every case sets all four labels
  // and both buttons, so nothing is left over from the card shown before.
  if (!card.IsUnlocked()) {
    ShowLabel(payCoins_costText, false);
    ShowLabel(payCoins_noBuyText, true, "REQUIRES RANK " + std::to_string(card.unlockLevel));
    SetInteractable(payCoinsButton, false);
    ShowLabel(payGems_costText, false);
    ShowLabel(payGems_noBuyText, false);
    SetInteractable(payGemsButton, false);
  } else if (card.IsMaxRanked()) {
    ShowLabel(payCoins_costText, false);
    ShowLabel(payGems_costText, false);
    ShowLabel(payCoins_noBuyText, true, "MAX RANK");
    ShowLabel(payGems_noBuyText, true, "MAX RANK");
    SetInteractable(payCoinsButton, false);
    SetInteractable(payGemsButton, false);
  } else {
    ShowLabel(payCoins_costText, true, std::to_string(card.GetLevelUpCost_Coins()) + "<sprite=0>");
    ShowLabel(payCoins_noBuyText, false);
    // The price stays visible when the wallet falls short; only the button goes dead.
    SetInteractable(payCoinsButton, card.CanLevelUp_WithCoins());
    ShowLabel(payGems_costText, true, std::to_string(card.GetLevelUpCost_Gems()) + "<sprite=1>");
    ShowLabel(payGems_noBuyText, false);
    SetInteractable(payGemsButton, card.CanLevelUp_WithGems());
  }
}

// Builds one line for the duration, if the card has any, and one for each stat, with the next
// value in green where it differs. Level n has its values at index n - 1, so the next level's are
// at index n. With durations 5, 5, 8, level 1 reads "5s" alone because the next is equal, level 2
// reads "5s" followed by a green "8s", and level 3 reads "8s" alone.
std::string PowerupSelectedPopup::StatsText(const Card& card) {
  const int level = card.GetLevel();
  const std::vector<int>& durations = card.levelDurations;
  const int d = static_cast<int>(durations.size());
  std::string text;
  auto duration = [&durations](int k) { return std::to_string(durations[static_cast<size_t>(k)]); };

  // Nothing is bought yet, so index -1 must not be read: a base value stands on the left and the
  // first level's, at index 0, in green.
  if (level <= 0) {
    if (d > 0) text += "Duration: 0s<sprite=0>" + Green(duration(0) + "s");
    for (size_t j = 0; j < card.stats.size(); ++j) {
      const CardStat& stat = card.stats[j];
      // The break separates this line from the one before; the first line gets none when there is
      // no duration.
      if (j > 0 || d > 0) text += "\n";
      if (!stat.levelStats.empty())
        text += stat.name + ": " + BaseValue(stat) + "<sprite=0>" + Green(stat.GetStat(0));
    }
    return text;
  }

  const int current = level - 1;
  if (current < d) {
    text += "Duration: " + duration(current) + "s";
    // The bound is tested before the element is read, as the last level has no next entry.
    if (level < d &&
        durations[static_cast<size_t>(level)] != durations[static_cast<size_t>(current)])
      text += "<sprite=0>" + Green(duration(level) + "s");
  }
  for (size_t j = 0; j < card.stats.size(); ++j) {
    const CardStat& stat = card.stats[j];
    const int n = static_cast<int>(stat.levelStats.size());
    if (j > 0 || d > 0) text += "\n";
    // A stat with fewer entries than the card's level is left out, though its line break has
    // already been added.
    if (current >= n) continue;
    text += stat.name + ": " + stat.GetStat(current);
    // Compares the stored values, not the formatted texts.
    if (level < n && stat.levelStats[static_cast<size_t>(level)] !=
                         stat.levelStats[static_cast<size_t>(current)])
      text += "<sprite=0>" + Green(stat.GetStat(level));
  }
  return text;
}

void PowerupSelectedPopup::UpdateStatsText() {
  if (Text* t = statsText.Get()) t->text = StatsText(card);
}

void PowerupSelectedPopup::PayWithCoins() {
  PlaySound("UI_CoinsSpent");
  LevelUpPowerup(false);
}

void PowerupSelectedPopup::PayWithGems() {
  PlaySound("UI_GemsSpent");
  LevelUpPowerup(true);
}

void PowerupSelectedPopup::LevelUpPowerup(bool _withGems) {
  LevelUpPowerup(_withGems, 0);
}

void PowerupSelectedPopup::LevelUpPowerup(bool _withGems, int coinsGranted) {
  // Granted coins count only towards a coin purchase. Clearing them here also keeps the gem price
  // whole in the subtraction further down.
  if (_withGems) coinsGranted = 0;
  // Only the chosen wallet decides: a gem purchase the gems cannot pay must not be announced
  // (nor count for an achievement) because the coins could have paid it.
  bool payable = _withGems ? card.CanLevelUp_WithGems() : card.CanLevelUp_WithCoins(coinsGranted);
  if (payable) {
    // Level and price are taken while the card still stands at its old level, since the purchase
    // moves it.
    int levelBefore = card.GetLevel();
    int price = _withGems ? card.GetLevelUpCost_Gems() : card.GetLevelUpCost_Coins();
    if (_withGems) {
      card.LevelUp_WithGems();
    } else {
      card.LevelUp_WithCoins(coinsGranted);
    }
    int levelNow = card.GetLevel();
    // A profile that refused the write leaves the level where it was: nothing was bought.
    if (levelNow > levelBefore) {
      // Only what the player paid is noted: at a price of 100 with 40 coins granted, that is 60.
      PurchaseLog::Note(
          {"Card " + card.name, levelNow, _withGems ? "gems" : "coins", price - coinsGranted});
      ReportAchievements(levelBefore);
      const Sprite* icon = iconImage.Get() ? iconImage.Get()->sprite : nullptr;
      if (BoughtPopup* announcement = boughtPopup.Get()) {
        // Reaching level 1 means the card is new; anything higher is an upgrade.
        if (levelNow > 1) {
          announcement->PowerupUpgraded(icon);
        } else {
          announcement->PowerupBought(icon);
        }
      }
    }
  }
  // Runs after a declined purchase too, so the buttons match the current balance.
  RefreshPopup();
}

void PowerupSelectedPopup::ReportAchievements(int levelBefore) {
  if (!Social::IsSignedIn()) return;
  const GPResources& ids = GPResources::Values();
  // A first purchase starts from level 0 and does not count as an upgrade. The maximum is tested
  // on the card as it stands after the purchase.
  if (levelBefore > 0) Social::ReportProgress(ids.achievement_upgrading_an_upgrade, 100.0);
  if (card.IsMaxRanked()) Social::ReportProgress(ids.achievement_upgrade_maniac, 100.0);
}

}  // namespace sv
