#pragma once
#include "engine/core/component.h"

namespace sv {

class Text;

// The gem packs tab: its three pack buttons start store purchases, and once the store is ready
// their labels show the store's prices, in one pass per visit (a pack the store gives no price
// keeps its label).
class ShopManager : public Component {
 public:
  Ref<Text> buyGemsCostText_25;
  Ref<Text> buyGemsCostText_50;
  Ref<Text> buyGemsCostText_100;
  bool costTextFound = false;

  void Update() override;

  void Button_BuyGems_25();
  void Button_BuyGems_50();
  void Button_BuyGems_100();
};

}  // namespace sv
