#include "game/content/game_content.h"

#include "game/content/rank_table_loader.h"
#include "game/content/ship_catalogue_loader.h"

namespace sv {

GameContent GameContent::Load(const ContentDir& dir) {
  GameContent content;
  content.ships = LoadShipCatalogue(dir);
  content.tuning = LoadTuning(dir);
  content.ranks = LoadRankTable(dir);
  return content;
}

}  // namespace sv
