/*
 * Loads all game data in one pass: it finds the art folder, fills the sprite catalogue, then runs
 * the data loaders, giving the catalogue to those that check sprite names. The sprites must
 * therefore be loaded first. An exception from any step leaves the caller with no GameContent.
 */
#include "game/content/game_content.h"

#include "engine/data/content_error.h"
#include "game/content/card_catalogue_loader.h"
#include "game/content/enemy_catalogue_loader.h"
#include "game/content/rank_table_loader.h"
#include "game/content/ship_catalogue_loader.h"

namespace sv {

// Works on the path text alone, without touching the disk: "game/data" and "game/data/" both give
// "game/assets".
std::filesystem::path GameContent::AssetsBeside(const ContentDir& dir) {
  std::filesystem::path root = dir.Root().lexically_normal();
  if (!root.has_filename()) root = root.parent_path();  // "data/" names the same folder
  return root.parent_path() / "assets";
}

GameContent GameContent::Load(const ContentDir& dir, std::filesystem::path assets) {
  GameContent content;
  // The art comes first: every sprite a data file names is looked up as it is read.
  if (assets.empty()) assets = AssetsBeside(dir);
  // With an error code, is_directory returns false instead of throwing, so a bad path also ends in
  // the ContentError below.
  std::error_code ec;
  if (!std::filesystem::is_directory(assets / "sprites", ec))
    throw ContentError(assets.string(), "", "the art folder (with sprites/ and ui/) is missing");
  content.sprites->LoadFolder(assets / "sprites", SpriteSpace::World);
  content.sprites->LoadFolder(assets / "ui", SpriteSpace::Ui);
  // A borrowed pointer; content.sprites keeps ownership.
  const SpriteCatalogue* sprites = content.sprites.get();
  content.ships = LoadShipCatalogue(dir, sprites);
  content.tuning = LoadTuning(dir, sprites);
  content.settings = LoadAppSettings(dir);
  content.weapons = LoadWeapons(dir, sprites);
  content.ranks = LoadRankTable(dir, sprites);
  content.dailyRewards = LoadDailyRewards(dir, sprites);
  content.backdrop = LoadBackdropSettings(dir, sprites);
  content.enemies = LoadEnemyCatalogue(dir, sprites);
  content.drops = LoadDropsSettings(dir, sprites);
  content.gameServices = LoadGameServicesSettings(dir);
  content.cards = LoadCardCatalogue(dir, sprites);
  return content;
}

}  // namespace sv
