#pragma once
#include "engine/core/component.h"
#include "game/progression/card_unlock.h"

namespace sv {

// The card screen of the rank-up presentation: the name, description and picture of a card
// the new rank unlocks.
class UnlockCardUI : public Component {
 public:
  void Initialize(const CardUnlock& _cardType) { shown_ = _cardType; }

  const CardUnlock& Shown() const { return shown_; }

 private:
  CardUnlock shown_;
};

}  // namespace sv
