/*
 * Shows one ship's tile as locked or owned and handles a tap on it. Start gathers the popup,
 * picture and prices, then draws the tile through UpdateButton. From then on Update refreshes only
 * the selection outline, so code that changes ownership has to call UpdateButton itself, as the
 * buy popup does after a purchase.
 */
#include "game/storefront/ship_selection_item.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/shop/ship_list.h"
#include "game/storefront/ship_purchase.h"
#include "game/storefront/ship_select_popup.h"

namespace sv {

namespace {

// The catalogue entry of the tile's ship, or ship 0's defaults without a catalogue.
Ship ShipOf(int id) {
  ShipList* list = ShipList::Instance();
  return list ? list->GetShip(id) : Ship{};
}

}  // namespace

// A temporary Ship carrying just the two prices lets OffersCoins and OffersGems decide here as
// they do for a purchase. Prices (500, 0) show coins only, (0, 20) gems only, (500, 20) coins with
// the gems on a smaller line below, and (0, 0) reads "FREE".
std::string ShipSelectionItem::PriceText(int coins, int gems) {
  Ship offer;
  offer.cost_Coins = coins;
  offer.cost_Gems = gems;
  std::string coinPart = coins > 0 ? std::to_string(coins) + "<sprite=0> " : "FREE";
  if (!OffersGems(offer)) return "BUY\n\n" + coinPart;
  std::string gemPart = std::to_string(gems) + "<sprite=1>";
  if (!OffersCoins(offer)) return "BUY\n\n" + gemPart;
  return "BUY\n\n" + coinPart + "\n<size=20>or " + gemPart + "</size>";
}

void ShipSelectionItem::Start() {
  if (!shipSelectPopup) {
    if (GameObject* canvas = scene().Find("ShipSelectCanvas"))
      shipSelectPopup = canvas->GetComponent<ShipSelectPopup>();
  }
  Ship ship = ShipOf(shipID);
  icon_ = sprites ? sprites->Find(ship.icon, "ship tile " + std::to_string(shipID)) : nullptr;
  if (Image* picture = shipImage.Get()) picture->sprite = icon_;
  if (Image* shadow = shipShadowImage.Get()) shadow->sprite = icon_;
  // The height must be read before UpdateButton below, which moves a locked ship's picture to 0;
  // read afterwards, that 0 would be remembered as the original.
  if (RectTransform* picture = shipTransform.Get())
    originalShipYPos = picture->AnchoredPosition().y;
  // Has to precede UpdateButton, or ship 0 could be drawn as locked on a new profile.
  MarkStarterShipOwned();
  shipCost_Coins = ship.cost_Coins;
  shipCost_Gems = ship.cost_Gems;
  UpdateButton();
}

void ShipSelectionItem::UpdateButton() {
  UpdateLockUI();
  UpdateButtonSprite();
}

void ShipSelectionItem::UpdateLockUI() {
  Ship ship = ShipOf(shipID);
  bool owned = ship.IsBought();
  if (GameObject* cover = lockOverlay.Get()) cover->SetActive(!owned);
  if (RectTransform* picture = shipTransform.Get()) {
    // Only an owned ship with bonuses sits at its original height, the same condition that shows
    // the bonus list; otherwise the picture goes to 0.
    float y = owned && hasBonuses ? originalShipYPos : 0;
    picture->SetAnchoredPosition({picture->AnchoredPosition().x, y});
  }
  if (GameObject* list = bonusList.Get()) list->SetActive(owned && hasBonuses);
  // The price sits under the cover just hidden, so an owned ship needs no text.
  if (owned) return;
  if (Text* price = costText.Get()) {
    price->text = PriceText(shipCost_Coins, shipCost_Gems);
    // Bright when the coins cover it (the gems, for a ship sold only for gems), faded
    // otherwise; the colour itself stays.
    bool covered = OffersCoins(ship) ? AffordableWithCoins(ship) : AffordableWithGems(ship);
    price->color.a = covered ? 1.0f : 0.5f;
  }
}

void ShipSelectionItem::UpdateButtonSprite() {
  ShipList* list = ShipList::Instance();
  bool selected = list && list->GetSelectedShipID() == shipID;
  if (Image* outline = selectedOutlineImage.Get()) {
    if (outline->gameObject().ActiveSelf() != selected) outline->gameObject().SetActive(selected);
  }
}

void ShipSelectionItem::Button_Select() {
  ShipList* list = ShipList::Instance();
  // SelectShip's answer decides between equipping and buying. Refreshing this outline is enough
  // after equipping, since the previously selected tile drops its own in its next Update.
  if (list && list->SelectShip(shipID)) {
    UpdateButtonSprite();
    return;
  }
  if (ShipSelectPopup* popup = shipSelectPopup.Get()) popup->SelectShip(this);
}

}  // namespace sv
