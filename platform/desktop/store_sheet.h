#pragma once
#include "engine/core/component.h"
#include "platform/desktop/desktop_store.h"

namespace sv {

class SpriteCatalogue;

// The desktop store's confirmation sheet: a white panel that rises from the bottom edge over
// the dimmed game, in the store's own look (not the game's), with the item, its price and the
// Buy and Cancel buttons. It moves on real time, so it works while the game is frozen.
class StoreSheet : public Component {
 public:
  float riseSeconds = 0.22f;
  float restY = 0;   // the panel's resting height, reference px above its anchor
  float startY = 0;  // where it rises from
  Ref<GameObject> panel;

  void Update() override;

 private:
  float age_ = 0;
};

// The sheet view of the desktop store; `sprites` gives the rounded panel and buttons (plain
// rectangles without it).
DesktopStore::SheetView StoreSheetView(const SpriteCatalogue* sprites);

}  // namespace sv
