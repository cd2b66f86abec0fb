/*
 * Reads the leaderboard and achievement lists and ties each entry to a name in GPResources. Both
 * lists go through one Reading, which gathers the settings and remembers the names and ids seen so
 * far. A last pass over GPResources finds names that were never listed, so the finished settings
 * have an id for every one.
 */
#include "game/content/game_services_settings.h"

#include <set>
#include <string>

namespace sv {
namespace {

// Returns null for an unknown name, which Take reports as a fault in the name field.
const GPResources::Entry* FindEntry(std::string_view name) {
  for (const GPResources::Entry& e : GPResources::Entries()) {
    if (e.name == name) return &e;
  }
  return nullptr;
}

// The sets span both lists, so an achievement cannot reuse the id of a leaderboard.
struct Reading {
  GameServicesSettings settings;
  std::set<std::string> names;
  std::set<std::string> ids;

  // Checks the name and id of one entry and files the id under its name.
  std::string Take(const JsonReader& entry, bool leaderboard) {
    JsonReader nameField = entry.Field("name");
    std::string name = nameField.AsString();
    const GPResources::Entry* known = FindEntry(name);
    // rfind with position 0 can match only at the start, making this a prefix test.
    bool isLeaderboard = name.rfind("leaderboard_", 0) == 0;
    // Rejects unknown names and names put in the wrong list. The failure throws, so `known` is not
    // null below.
    if (!known || isLeaderboard != leaderboard) {
      nameField.FailExpected(leaderboard ? "the name of a leaderboard the game reports"
                                         : "the name of an achievement the game reports");
    }
    if (!names.insert(name).second) nameField.Fail("\"" + name + "\" is listed twice");
    JsonReader idField = entry.Field("id");
    std::string id = idField.AsString();
    if (!ids.insert(id).second) idField.Fail("identifier \"" + id + "\" is used twice");
    // known->field is a pointer to member that selects which GPResources string receives the id.
    settings.ids.*(known->field) = id;
    return id;
  }
};

}  // namespace

GameServicesSettings LoadGameServicesSettings(const JsonDocument& document) {
  JsonReader root = document.Root();
  root.ExpectOnlyFields({"leaderboards", "achievements"});
  Reading r;
  for (const JsonReader& entry : root.RequireArray("leaderboards")) {
    entry.ExpectOnlyFields({"name", "id", "title"});
    LeaderboardInfo info;
    info.id = r.Take(entry, true);
    info.title = entry.RequireString("title");
    r.settings.leaderboards.push_back(std::move(info));
  }
  for (const JsonReader& entry : root.RequireArray("achievements")) {
    entry.ExpectOnlyFields({"name", "id", "title", "description", "steps"});
    AchievementInfo info;
    info.id = r.Take(entry, false);
    info.title = entry.RequireString("title");
    info.description = entry.RequireString("description");
    JsonReader steps = entry.Field("steps");
    // Zero steps is valid in general; only the travel achievements need at least one.
    info.totalSteps = steps.AsInt(IntRange::AtLeast(0));
    // The travel achievements count km over all runs: the game only ever increments them.
    if (entry.RequireString("name").rfind("achievement_travel_", 0) == 0 && info.totalSteps < 1)
      steps.FailExpected("a whole number >= 1 (the game increments this achievement)");
    r.settings.achievements.push_back(std::move(info));
  }
  // Take has already refused unknown and repeated names, so this check for absent ones completes
  // the "exactly once" rule.
  for (const GPResources::Entry& e : GPResources::Entries()) {
    if (!r.names.count(std::string(e.name))) {
      bool leaderboard = e.name.rfind("leaderboard_", 0) == 0;
      root.Field(leaderboard ? "leaderboards" : "achievements")
          .Fail("no entry named \"" + std::string(e.name) + "\"");
    }
  }
  return r.settings;
}

GameServicesSettings LoadGameServicesSettings(std::string_view text, const std::string& fileName) {
  return LoadGameServicesSettings(JsonDocument::Parse(fileName, text));
}

GameServicesSettings LoadGameServicesSettings(const ContentDir& dir) {
  return LoadGameServicesSettings(dir.Load(kGameServicesFile));
}

}  // namespace sv
