#pragma once
#include <vector>

#include "game/content/content_dir.h"
#include "game/content/rank_table_loader.h"
#include "game/content/tuning.h"
#include "game/shop/ship.h"

namespace sv {

// Every catalogue and setting the scenes are built from, loaded once at start-up.
struct GameContent {
  std::vector<Ship> ships;
  Tuning tuning;
  RankTable ranks;

  // Throws ContentError naming the file and field of the first fault.
  static GameContent Load(const ContentDir& dir);
};

}  // namespace sv
