#pragma once
#include "engine/core/component.h"

namespace sv {

// Leaves the shop for the "game" scene, from the Back button or the device's back key.
class ShopExit : public Component {
 public:
  void Update() override;
  void Button_Back();

 private:
  bool leaving_ = false;  // one fade-out, however often Back is pressed
};

}  // namespace sv
