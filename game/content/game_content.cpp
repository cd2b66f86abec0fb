#include "game/content/game_content.h"

#include "game/content/ship_catalogue_loader.h"

namespace sv {

GameContent GameContent::Load(const ContentDir& dir) {
  GameContent content;
  content.ships = LoadShipCatalogue(dir);
  content.tuning = LoadTuning(dir);
  content.weapons = LoadWeapons(dir);
  return content;
}

}  // namespace sv
