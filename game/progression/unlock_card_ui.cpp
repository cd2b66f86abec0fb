/*
 * Looks up the card's labels and picture among its children by path, then fills them from the
 * unlock it is given, skipping any part that is missing.
 */
#include "game/progression/unlock_card_ui.h"

#include "engine/render/sprite_catalogue.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"

namespace sv {

void UnlockCardUI::Awake() {
  // A reference wired beforehand is kept only when the child is not found.
  if (GameObject* name = gameObject().FindChild("Description/NameText"))
    nameText = name->GetComponent<Text>();
  if (GameObject* text = gameObject().FindChild("Description/DescriptionText"))
    descriptionText = text->GetComponent<Text>();
  if (GameObject* icon = gameObject().FindChild("UnlockedIcon"))
    unlockedIcon = icon->GetComponent<Image>();
}

void UnlockCardUI::Initialize(const CardUnlock& _cardType) {
  shown_ = _cardType;
  if (Text* name = nameText.Get()) name->text = shown_.name;
  if (Text* text = descriptionText.Get()) text->text = shown_.description;
  if (Image* icon = unlockedIcon.Get(); icon && sprites)
    icon->sprite = sprites->Find(shown_.icon, "unlocked card");
}

}  // namespace sv
