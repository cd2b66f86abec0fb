#pragma once
#include "engine/core/component.h"
#include "game/progression/card_unlock.h"

namespace sv {

class Image;
class SpriteCatalogue;
class Text;

// The card screen of the rank-up presentation: the name, description and picture of a card
// the new rank unlocks, on the children "NameText" and "DescriptionText" of "Description", and
// "UnlockedIcon".
class UnlockCardUI : public Component {
 public:
  const SpriteCatalogue* sprites = nullptr;  // where card pictures are found by name
  Ref<Text> nameText;
  Ref<Text> descriptionText;
  Ref<Image> unlockedIcon;

  void Awake() override;
  void Initialize(const CardUnlock& _cardType);

  const CardUnlock& Shown() const { return shown_; }

 private:
  CardUnlock shown_;
};

}  // namespace sv
