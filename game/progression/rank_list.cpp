/*
 * Looks up ranks in the scene-filled table, using two different index rules. EntryOf and BadgeOf
 * take a rank that has been reached and read entry rank - 1, while ExpToNextRank and
 * GetCurrentRank take the rank the player is leaving and read entry rank itself.
 */
#include "game/progression/rank_list.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/store/prefs.h"
#include "game/names/profile_keys.h"

namespace sv {

void RankList::Awake() {
  // A duplicate table stops here, so it cannot reset the stored rank.
  if (!ClaimInstance(*this)) return;
  if (resetRanks) Prefs::SetInt(profile_keys::kRank, 0);
}

Rank RankList::GetCurrentRank() const {
  if (Ranks.empty()) {
    Log::Error("RankList: the rank table is empty");
    return Rank{};
  }
  int stored = Prefs::GetInt(profile_keys::kRank, 0);
  int last = static_cast<int>(Ranks.size()) - 1;
  if (stored < 0 || stored > last) {
    Log::Warning("RankList: stored rank " + std::to_string(stored) + " has no entry, using entry " +
                 std::to_string(std::clamp(stored, 0, last)));
  }
  return Ranks[static_cast<size_t>(std::clamp(stored, 0, last))];
}

int RankList::ExpToNextRank(int rank) const {
  // For rank 3 this reads entry 3, which describes rank 4 and holds the EXP leading from 3 to 4.
  if (rank >= 0 && rank < static_cast<int>(Ranks.size()))
    return Ranks[static_cast<size_t>(rank)].expNeeded;
  return DefaultExpToNextRank(std::max(rank, 0));
}

std::string RankList::BadgeOf(int rank) const {
  if (rank == 0) return startingBadge;
  const Rank* entry = EntryOf(rank);
  return entry ? entry->icon : std::string();
}

const Rank* RankList::EntryOf(int rank) const {
  if (rank < 1 || rank > static_cast<int>(Ranks.size())) return nullptr;
  return &Ranks[static_cast<size_t>(rank - 1)];
}

}  // namespace sv
