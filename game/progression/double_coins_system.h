#pragma once
#include "engine/core/component.h"

namespace sv {

// The offer to double the run's coins for a rewarded video.
class DoubleCoinsSystem : public Component {
 public:
  int initialCoins = 0;

  // Remembers the coin balance at the start of the run.
  void StartCoinTracking();
};

}  // namespace sv
