/*
 * Runs the buy popup for one ship tile at a time. SelectShip stores the tile, fills in the popup
 * and opens its panel; while that is open, Update rechecks the buttons. The tile supplies the
 * picture, bonus text and displayed prices, whereas offers and affordability are worked out from
 * the catalogue entry, fetched again for each check. A successful purchase refreshes the tile
 * before the panel closes.
 */
#include "game/storefront/ship_select_popup.h"

#include <string>

#include "engine/core/game_object.h"
#include "engine/services/game_services.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/names/profile_keys.h"
#include "game/presentation/slide_popup_ui.h"
#include "game/services/audio_manager.h"
#include "game/services/gp_resources.h"
#include "game/shop/ship_list.h"
#include "game/storefront/bought_popup.h"
#include "game/storefront/ship_purchase.h"
#include "game/storefront/ship_selection_item.h"

namespace sv {

namespace {

Ship ShipOf(const ShipSelectionItem& tile) {
  ShipList* list = ShipList::Instance();
  return list ? list->GetShip(tile.shipID) : Ship{};
}

// Being shown and being usable are separate: a ship sold for a currency the wallet cannot cover
// keeps its button on screen, but the button does not respond.
void Show(Button* button, bool shown, bool usable) {
  if (!button) return;
  if (button->gameObject().ActiveSelf() != shown) button->gameObject().SetActive(shown);
  button->interactable = usable;
}

}  // namespace

void ShipSelectPopup::Start() {
  if (!canvas) canvas = GetComponent<Screen>();
  if (Screen* screen = canvas.Get()) screen->SetEnabled(false);
}

void ShipSelectPopup::Update() {
  if (popup && popup->isOpen) UpdateBuyButtons();
}

void ShipSelectPopup::SelectShip(ShipSelectionItem* _shipItemRef) {
  if (Screen* screen = canvas.Get()) screen->SetEnabled(true);
  // The tile has to be stored before RefreshPopup, which returns at once without one. The popup is
  // filled before the panel opens, so it does not appear with the previous ship's details.
  shipItemRef = _shipItemRef;
  RefreshPopup();
  if (SlidePopupUI* panel = popup.Get()) panel->Open();
}

void ShipSelectPopup::RefreshPopup() {
  ShipSelectionItem* tile = shipItemRef.Get();
  if (!tile) return;
  UpdateBonusesText();
  if (Image* picture = shipImage.Get()) picture->sprite = tile->Icon();
  if (Image* shadow = shipShadowImage.Get()) shadow->sprite = tile->Icon();
  if (Text* coins = buyButtonText_Coins.Get())
    coins->text =
        tile->shipCost_Coins > 0 ? std::to_string(tile->shipCost_Coins) + "<sprite=0>" : "FREE";
  // Written even for a ship without a gem price; UpdateBuyButtons hides that button, so the 0 is
  // not seen.
  if (Text* gems = buyButtonText_Gems.Get())
    gems->text = std::to_string(tile->shipCost_Gems) + "<sprite=1>";
  UpdateBuyButtons();
}

void ShipSelectPopup::UpdateBonusesText() {
  ShipSelectionItem* tile = shipItemRef.Get();
  if (Text* label = bonusesText.Get(); label && tile) label->text = tile->bonusesText;
}

void ShipSelectPopup::UpdateBuyButtons() {
  ShipSelectionItem* tile = shipItemRef.Get();
  if (!tile) return;
  Ship ship = ShipOf(*tile);
  Show(buyButton_Coins.Get(), OffersCoins(ship), AffordableWithCoins(ship));
  Show(buyButton_Gems.Get(), OffersGems(ship), AffordableWithGems(ship));
}

void ShipSelectPopup::Button_Buy_Coins() {
  ShipSelectionItem* tile = shipItemRef.Get();
  // The offer is checked here because BuyAndEquipShip accepts a price of 0. A ship sold only for
  // gems has a coin cost of 0 and would otherwise be handed over for nothing.
  if (tile && OffersCoins(ShipOf(*tile)))
    BuyShip(profile_keys::kMoney, tile->shipCost_Coins, "UI_CoinsSpent");
}

void ShipSelectPopup::Button_Buy_Gems() {
  ShipSelectionItem* tile = shipItemRef.Get();
  // The same guard for gems: a ship sold only for coins has a gem cost of 0.
  if (tile && OffersGems(ShipOf(*tile)))
    BuyShip(profile_keys::kGems, tile->shipCost_Gems, "UI_GemsSpent");
}

void ShipSelectPopup::BuyShip(std::string_view walletKey, int price, const char* sound) {
  ShipSelectionItem* tile = shipItemRef.Get();
  // A refused purchase ends here with the popup still open, so the sound, the achievement and the
  // announcement follow only a completed write.
  if (!tile || !BuyAndEquipShip(ShipOf(*tile), walletKey, price)) return;
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX(sound);
  // Must come after the write, since the tile reads ownership again to lift its lock cover.
  tile->UpdateButton();
  if (Social::IsSignedIn())
    Social::ReportProgress(GPResources::Values().achievement_flying_in_style, 100.0);
  if (BoughtPopup* announcement = boughtPopup.Get()) announcement->ShipBought(tile->Icon());
  if (SlidePopupUI* panel = popup.Get()) panel->Close();
}

void ShipSelectPopup::DeselectShip() {
  if (SlidePopupUI* panel = popup.Get()) panel->Close();
}

}  // namespace sv
