#pragma once
#include <vector>

#include "engine/core/component.h"

namespace sv {

class Button;
class Image;
class PagedScroller;
class ShipSelectionItem;
struct Sprite;

// The paged ship picker: one tile per page (page p is ship p), turned by dragging or by the
// arrow buttons, with one button under it that equips the ship on the page ("Equip"), shows that
// it is flown already ("Equipped"), or opens its buy popup ("Buy") when the wallet covers one
// of its prices.
class ShipSelection : public Component {
 public:
  std::vector<Ref<ShipSelectionItem>> shipSelection;
  Ref<Button> equipButton;  // its child label is the caption
  Ref<PagedScroller> scrollSnap;
  Ref<ShipSelectionItem> currentShip;
  Ref<Button> previousButton;
  Ref<Button> nextButton;

  // Optional looks: the button's face per state, a marker per page, and how small the pages
  // beside the current one are drawn.
  Ref<Image> equipButtonFace;
  const Sprite* equipSprite = nullptr;
  const Sprite* buySprite = nullptr;
  const Sprite* idleSprite = nullptr;  // equipped, or not affordable
  std::vector<Ref<Image>> pageMarkers;
  const Sprite* markerOn = nullptr;
  const Sprite* markerOff = nullptr;
  float sidePageScale = 1;

  void Start() override;
  void Update() override;

  void Button_BuyShip();
  void Button_Equip();
  void Button_Previous();
  void Button_Next();

  int CurrentPage() const;

 private:
  ShipSelectionItem* TileAt(int page) const;
  void UpdateLooks(int page, const Sprite* face);
};

}  // namespace sv
