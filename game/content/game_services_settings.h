#pragma once
#include <vector>

#include "engine/data/json_document.h"
#include "engine/services/game_services.h"
#include "game/content/content_dir.h"
#include "game/services/gp_resources.h"

namespace sv {

inline constexpr const char* kGameServicesFile = "game_services.json";

// The game-services settings: the identifier of every leaderboard and achievement the game
// reports (under its GPResources name), with the titles and step counts the platform's screens
// and checks use.
struct GameServicesSettings {
  GPResources ids;
  std::vector<LeaderboardInfo> leaderboards;
  std::vector<AchievementInfo> achievements;
};

// { "leaderboards": [ {name, id, title} ], "achievements": [ {name, id, title, description,
// steps} ] }. Every GPResources name must appear exactly once, no other name may, and the
// identifiers must be unique. Throws ContentError on the first fault.
GameServicesSettings LoadGameServicesSettings(const JsonDocument& document);
GameServicesSettings LoadGameServicesSettings(std::string_view text, const std::string& fileName);
GameServicesSettings LoadGameServicesSettings(const ContentDir& dir);

}  // namespace sv
