#pragma once
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/single_instance.h"
#include "game/progression/rank.h"

namespace sv {

// The rank table, one live instance for the life of the game: the first RankList created becomes
// Instance() and its object survives scene loads; a later one destroys its own object. Entry k
// of Ranks describes rank k+1, so ranks 1 to 30 use entries 0 to 29.
class RankList : public Component, public SingleInstance<RankList> {
 public:
  static constexpr int kMaxRank = sv::kMaxRank;

  bool resetRanks = false;    // puts the stored rank back to 0 when the table is created
  std::vector<Rank> Ranks;    // filled by the scene
  std::string startingBadge;  // badge of rank 0, which no entry describes

  void Awake() override;

  // The entry of the rank the player is working towards (entry "Rank"). A stored rank outside
  // the table (a damaged profile) gives the nearest entry, with a warning in the log.
  Rank GetCurrentRank() const;

  // The EXP that completes rank `rank` (0 to 29) and reaches the next one.
  int ExpToNextRank(int rank) const;
  // The badge sprite of rank 0 to 30; empty for a rank the table does not hold.
  std::string BadgeOf(int rank) const;
  // The entry of rank 1 to 30, or nullptr.
  const Rank* EntryOf(int rank) const;

  // EXP to go from rank r to r + 1 when no table is loaded: 250·r + 50.
  static int DefaultExpToNextRank(int rank) { return 250 * rank + 50; }

 private:
};

}  // namespace sv
