#pragma once
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/sprite_catalogue.h"
#include "game/content/app_settings.h"
#include "game/content/backdrop_settings.h"
#include "game/content/card.h"
#include "game/content/content_dir.h"
#include "game/content/daily_reward_loader.h"
#include "game/content/enemy_catalogue.h"
#include "game/content/game_services_settings.h"
#include "game/content/rank_table_loader.h"
#include "game/content/tuning.h"
#include "game/content/weapons.h"
#include "game/shop/ship.h"

namespace sv {

// Every catalogue and setting the scenes are built from, loaded once at start-up.
struct GameContent {
  std::vector<Ship> ships;
  std::vector<Card> cards;
  Tuning tuning;
  AppSettings settings;
  Weapons weapons;
  RankTable ranks;
  std::vector<DailyReward> dailyRewards;  // the daily reward cycle, day 1 first
  EnemyCatalogue enemies;
  DropsSettings drops;
  GameServicesSettings gameServices;
  BackdropSettings backdrop;
  // Every sprite by name: world art from assets/sprites, screen art from assets/ui.
  std::unique_ptr<SpriteCatalogue> sprites = std::make_unique<SpriteCatalogue>();

  // Throws ContentError naming the file and field of the first fault. The art is read from
  // `assets`, or from the "assets" folder beside the data folder when it is empty.
  static GameContent Load(const ContentDir& dir, std::filesystem::path assets = {});
  // The assets folder that goes with a data folder.
  static std::filesystem::path AssetsBeside(const ContentDir& dir);
};

}  // namespace sv
