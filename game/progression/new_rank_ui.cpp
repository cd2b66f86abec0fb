#include "game/progression/new_rank_ui.h"

#include "game/progression/rank_list.h"

namespace sv {

void NewRankUI::Play(int _newRank) {
  rankLabel_ = "RANK " + std::to_string(_newRank);
  const RankList* table = RankList::Instance();
  const Rank* entry = table ? table->EntryOf(_newRank) : nullptr;
  if (entry) badge_ = entry->icon;
}

}  // namespace sv
