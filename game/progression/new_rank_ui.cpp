/*
 * Shows the rank just reached as a label and a badge picture. Awake looks up the two child
 * widgets, and Play fills them; a missing widget is skipped, while the label text and badge name
 * are still kept for the accessors.
 */
#include "game/progression/new_rank_ui.h"

#include "engine/render/sprite_catalogue.h"
#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "game/progression/rank_list.h"

namespace sv {

void NewRankUI::Awake() {
  if (GameObject* label = gameObject().FindChild("RankText"))
    rankText = label->GetComponent<Text>();
  if (GameObject* icon = gameObject().FindChild("RankIcon")) rankIcon = icon->GetComponent<Image>();
}

void NewRankUI::Play(int _newRank) {
  rankLabel_ = "RANK " + std::to_string(_newRank);
  if (Text* label = rankText.Get()) label->text = rankLabel_;
  const RankList* table = RankList::Instance();
  const Rank* entry = table ? table->EntryOf(_newRank) : nullptr;
  // A rank without an entry keeps the earlier badge; the label above is already updated.
  if (!entry) return;
  badge_ = entry->icon;
  if (Image* icon = rankIcon.Get(); icon && sprites)
    icon->sprite = sprites->Find(badge_, "rank badge");
}

}  // namespace sv
