#pragma once
#include <span>
#include <string>
#include <string_view>

namespace sv {

// The game-services identifiers of the leaderboard and the achievements, under the names the
// game reports them by. Their values are settings (data/game_services.json), installed once
// when the first scene is built.
struct GPResources {
  std::string leaderboard_distance_leaderboard;

  std::string achievement_reach_50km;
  std::string achievement_reach_100km;
  std::string achievement_reach_150km;
  std::string achievement_reach_200km;
  std::string achievement_reach_250km;
  std::string achievement_travel_1000km;
  std::string achievement_travel_5000km;
  std::string achievement_travel_10000km;
  std::string achievement_experience_collector;
  std::string achievement_halfway_there;
  std::string achievement_maxed_out;
  std::string achievement_flying_in_style;
  std::string achievement_upgrading_an_upgrade;
  std::string achievement_upgrade_maniac;

  // One named identifier: its name and where it is kept.
  struct Entry {
    std::string_view name;
    std::string GPResources::*field;
  };
  // Every identifier, the leaderboard first.
  static std::span<const Entry> Entries();

  static const GPResources& Values();
  static void Install(GPResources values);
};

}  // namespace sv
