/*
 * Drives the ship picker from the scroller's current page. Each frame Update looks up that page's
 * ship and sets the caption, state and face of the single button below it, then UpdateLooks
 * handles the arrows, markers and tile sizes. A press goes to Button_Equip, which equips an owned
 * ship or passes a locked one to Button_BuyShip. Page numbers serve both as indexes into
 * shipSelection and as ship ids, so the tiles must be listed in id order.
 */
#include "game/storefront/ship_selection.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/paged_scroller.h"
#include "engine/ui/text.h"
#include "game/shop/ship_list.h"
#include "game/storefront/ship_purchase.h"
#include "game/storefront/ship_select_popup.h"
#include "game/storefront/ship_selection_item.h"

namespace sv {

int ShipSelection::CurrentPage() const {
  PagedScroller* scroller = scrollSnap.Get();
  return scroller ? scroller->CurrentPage() : 0;
}

ShipSelectionItem* ShipSelection::TileAt(int page) const {
  // The range is tested before the cast, because -1 as a size_t would become a huge index.
  if (page < 0 || page >= static_cast<int>(shipSelection.size())) return nullptr;
  return shipSelection[static_cast<size_t>(page)].Get();
}

void ShipSelection::Start() {
  // Done before the first Update, which asks whether the ship on the page is owned.
  MarkStarterShipOwned();
  ShipList* list = ShipList::Instance();
  int selected = list ? list->GetSelectedShipID() : 0;
  // A stored id the catalogue lacks flies ship 0 (see ShipList::GetShip): show that one.
  if (selected < 0 || selected >= static_cast<int>(shipSelection.size())) selected = 0;
  if (PagedScroller* scroller = scrollSnap.Get()) scroller->GoToPage(selected, true);
}

void ShipSelection::Update() {
  ShipList* list = ShipList::Instance();
  Button* button = equipButton.Get();
  int p = CurrentPage();
  currentShip = TileAt(p);
  // UpdateLooks is called inside this branch, so the arrows, markers and tile sizes also depend on
  // the ship list and the button being there.
  if (list && button) {
    Ship ship = list->GetShip(p);
    Text* caption = button->gameObject().GetComponentInChildren<Text>();
    const char* text = "Buy";
    bool usable = false;
    const Sprite* face = idleSprite;
    if (ship.IsBought()) {
      bool equipped = p == list->GetSelectedShipID();
      text = equipped ? "Equipped" : "Equip";
      usable = !equipped;
      if (usable) face = equipSprite;
    } else {
      // Covering one of the two prices is enough; the popup then enables only the currency that
      // can pay.
      usable = AffordableWithCoins(ship) || AffordableWithGems(ship);
      if (usable) face = buySprite;
    }
    if (caption) caption->text = text;
    button->interactable = usable;
    UpdateLooks(p, face);
  }
}

void ShipSelection::UpdateLooks(int page, const Sprite* face) {
  // A state without a sprite leaves the previous face in place.
  if (Image* image = equipButtonFace.Get(); image && face) image->sprite = face;
  PagedScroller* scroller = scrollSnap.Get();
  // The arrows go by the target page, the markers by the current one. With 5 tiles `last` is 4, so
  // next works for targets 0 to 3 and previous for 1 to 4.
  int target = scroller ? scroller->TargetPage() : page;
  int last = static_cast<int>(shipSelection.size()) - 1;
  if (Button* previous = previousButton.Get()) previous->interactable = target > 0;
  if (Button* next = nextButton.Get()) next->interactable = target < last;
  for (size_t i = 0; i < pageMarkers.size(); ++i) {
    Image* marker = pageMarkers[i].Get();
    const Sprite* look = static_cast<int>(i) == page ? markerOn : markerOff;
    if (marker && look) marker->sprite = look;
  }
  if (!scroller || sidePageScale == 1) return;
  // The page in the middle at full size, its neighbours smaller the farther they are.
  float spacing = scroller->Spacing();
  for (size_t i = 0; i < shipSelection.size(); ++i) {
    ShipSelectionItem* tile = shipSelection[i].Get();
    if (!tile) continue;
    // Distance from the view's offset in pages, capped at 1, so tiles a full page or more away
    // share sidePageScale. With a scale of 0.8, spacing 400 and offset 100, tile 0 is 0.25 away
    // and drawn at 0.95, tile 1 is 0.75 away and drawn at 0.85, and tile 2 is capped at 0.8.
    float away =
        std::min(1.0f, std::fabs(static_cast<float>(i) * spacing - scroller->Offset()) / spacing);
    float scale = 1 - (1 - sidePageScale) * away;
    tile->transform().localScale = {scale, scale};
  }
}

void ShipSelection::Button_BuyShip() {
  ShipSelectionItem* tile = TileAt(CurrentPage());
  ShipList* list = ShipList::Instance();
  // Ownership is checked here too, as this handler can be called without going through
  // Button_Equip.
  if (!tile || !list || list->GetShip(tile->shipID).IsBought()) return;
  if (ShipSelectPopup* popup = tile->shipSelectPopup.Get()) popup->SelectShip(tile);
}

void ShipSelection::Button_Equip() {
  ShipList* list = ShipList::Instance();
  int p = CurrentPage();
  if (!list) return;
  if (!list->GetShip(p).IsBought()) {
    Button_BuyShip();
    return;
  }
  list->SelectShip(p);
}

void ShipSelection::Button_Previous() {
  if (PagedScroller* scroller = scrollSnap.Get()) scroller->PreviousPage();
}

void ShipSelection::Button_Next() {
  if (PagedScroller* scroller = scrollSnap.Get()) scroller->NextPage();
}

}  // namespace sv
