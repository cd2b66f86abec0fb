#pragma once
#include <span>
#include <string>
#include <vector>

#include "engine/store/profile_store.h"

namespace sv {

// The player's progress wiped back to a fresh start, for the settings screen's reset: the three
// tutorials, coins, gems, best distance, EXP, rank, every card level, the ownership of ships 1 to
// 7 and the selected ship. The settings, the daily reward calendar, ship 0, ships from id 8 on
// and the game services' leaderboard and achievements are kept.
class ProgressReset {
 public:
  // Ships whose ownership a reset takes back: the starting ship 0 stays owned.
  static constexpr int kFirstShip = 1;
  static constexpr int kLastShip = 7;

  // `cardLevelKeys`: the profile keys of every card's level.
  explicit ProgressReset(std::span<const std::string> cardLevelKeys);

  // The values the reset writes, in the order a player would list them; valid while this lives.
  std::span<const ValueWrite> Writes() const { return writes_; }

  // Writes all of them as one: a game killed at any moment keeps either the whole old profile or
  // the whole wiped one. False (with a log line) when the profile did not take them now.
  bool Apply() const;

 private:
  std::vector<std::string> keys_;  // the built keys the writes point into
  std::vector<ValueWrite> writes_;
};

}  // namespace sv
