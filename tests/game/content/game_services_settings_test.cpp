/*
 * Loads the shipped game services settings, checks that they are complete, then spoils copies of
 * the same file one fault at a time and expects a ContentError at the right place.
 */
#include "game/content/game_services_settings.h"

#include <gtest/gtest.h>

#include <fstream>
#include <functional>

namespace sv {
namespace {

using nlohmann::json;

TEST(GameServicesSettings, EveryIdentifierIsSetOnceAndTravelAchievementsAreIncremental) {
  ContentDir dir(STARVANE_SOURCE_DIR "/data");
  GameServicesSettings s = LoadGameServicesSettings(dir);
  // Each entry pairs a name with a pointer to a member of the ids, so this loop also covers
  // identifiers added to the table later.
  for (const GPResources::Entry& e : GPResources::Entries())
    EXPECT_FALSE((s.ids.*(e.field)).empty()) << e.name;
  EXPECT_EQ(s.leaderboards.size(), 1u);
  EXPECT_EQ(s.achievements.size(), 14u);

  // The raw JSON is read separately, because the faults are made in the document and not in the
  // loaded settings.
  std::ifstream file(dir.PathOf(kGameServicesFile));
  json j = json::parse(file);
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    const char* pointer;
  };
  const Case cases[] = {
      {"missing achievement", [](json& x) { x["achievements"].erase(0); }, "/achievements"},
      {"unknown name", [](json& x) { x["achievements"][0]["name"] = "achievement_dance"; },
       "/achievements/0/name"},
      {"identifier twice", [](json& x) { x["achievements"][1]["id"] = x["achievements"][0]["id"]; },
       "/achievements/1/id"},
      {"travel without steps",
       [](json& x) {
         // Found by name, as its position in the list is not fixed here. For the same reason the
         // expected pointer stops at /achievements/ and gives no index.
         for (json& a : x["achievements"])
           if (a["name"] == "achievement_travel_1000km") a["steps"] = 0;
       },
       "/achievements/"},
      {"leaderboard among achievements",
       [](json& x) { x["achievements"][0]["name"] = "leaderboard_distance_leaderboard"; },
       "/achievements/0/name"},
  };
  for (const Case& c : cases) {
    json x = j;
    c.spoil(x);
    try {
      LoadGameServicesSettings(JsonDocument::Parse("data/game_services.json", x.dump()));
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.Pointer().rfind(c.pointer, 0), 0u) << c.what << ": " << e.what();
    }
  }
}

}  // namespace
}  // namespace sv
