#pragma once
#include <string>

#include "engine/core/component.h"

namespace sv {

class DoubleCoinsSystem;
class Text;

// The game-over screen's line of the coins the run earned, and their doubling when the
// double-coins video was watched: "COINS  +40 <sprite=0>" or
// "COINS  +40 <sprite=0>  x2  =  +80 <sprite=0>".
class RunCoinsLabel : public Component {
 public:
  Ref<DoubleCoinsSystem> offer;
  Ref<Text> label;

  void Update() override;

  static std::string LineFor(int runCoins, int paidByOffer);
};

}  // namespace sv
