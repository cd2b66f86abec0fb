/*
 * Holds the one set of identifiers the game uses, together with a table that pairs each name with
 * the member storing its value. Code can walk Entries to fill or read a GPResources by name, then
 * hand the filled one to Install.
 */
#include "game/services/gp_resources.h"

#include <array>

namespace sv {
namespace {
// Every identifier is an empty string until Install runs.
GPResources gValues;

// The entries hold member pointers, not values, so one table serves any GPResources object. The
// size is written out: a new identifier needs a new row and a higher count, and a count without
// its row would leave an entry with a null member pointer.
constexpr std::array<GPResources::Entry, 15> kEntries{{
    {"leaderboard_distance_leaderboard", &GPResources::leaderboard_distance_leaderboard},
    {"achievement_reach_50km", &GPResources::achievement_reach_50km},
    {"achievement_reach_100km", &GPResources::achievement_reach_100km},
    {"achievement_reach_150km", &GPResources::achievement_reach_150km},
    {"achievement_reach_200km", &GPResources::achievement_reach_200km},
    {"achievement_reach_250km", &GPResources::achievement_reach_250km},
    {"achievement_travel_1000km", &GPResources::achievement_travel_1000km},
    {"achievement_travel_5000km", &GPResources::achievement_travel_5000km},
    {"achievement_travel_10000km", &GPResources::achievement_travel_10000km},
    {"achievement_experience_collector", &GPResources::achievement_experience_collector},
    {"achievement_halfway_there", &GPResources::achievement_halfway_there},
    {"achievement_maxed_out", &GPResources::achievement_maxed_out},
    {"achievement_flying_in_style", &GPResources::achievement_flying_in_style},
    {"achievement_upgrading_an_upgrade", &GPResources::achievement_upgrading_an_upgrade},
    {"achievement_upgrade_maniac", &GPResources::achievement_upgrade_maniac},
}};
}  // namespace

std::span<const GPResources::Entry> GPResources::Entries() {
  return kEntries;
}

const GPResources& GPResources::Values() {
  return gValues;
}

void GPResources::Install(GPResources values) {
  gValues = std::move(values);
}

}  // namespace sv
