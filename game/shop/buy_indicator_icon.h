#pragma once
#include <functional>

#include "engine/core/component.h"

namespace sv {

// A marker on a shop button that shows when something can be bought with the coins already
// held: a powerup card level, a ship, or either. Gem prices never show it.
class BuyIndicatorIcon : public Component {
 public:
  bool updateAutomatically = false;  // evaluate every frame
  Ref<GameObject> icon;              // the marker shown or hidden
  bool powerups = false;             // consider powerup card levels
  bool ships = false;                // consider ships
  // Walks the card catalogue in order and tells whether some card can take its next level with
  // the coins held (a further level exists, the card is unlocked by rank, the coins cover it).
  // Set by the scene from the card catalogue; left empty, no card counts.
  std::function<bool()> anyCardLevelsUpWithCoins;

  void Start() override { UpdateShopButtonState(); }
  void Update() override;

  void UpdateShopButtonState();
};

}  // namespace sv
