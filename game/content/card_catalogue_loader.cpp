/*
 * Turns the JSON card list into Card values and checks each entry against what the powerups later
 * read from it. The text and folder overloads both end in the JsonDocument one, which settles the
 * number of cards first and then passes the entries in order to ReadCard, which hands each stat to
 * ReadStat. A failed check leaves by exception, so a caller gets a whole catalogue or none.
 */
#include "game/content/card_catalogue_loader.h"

#include <algorithm>
#include <set>
#include <span>
#include <string>

#include "game/content/sprite_field.h"

namespace sv {

namespace {

constexpr int kHighestRank = 30;

// What each card's powerup reads: the stats it looks up by name and whether it is timed.
struct PowerupNeeds {
  // Views of string literals, so they stay valid for the whole run.
  std::vector<std::string_view> stats;
  bool timed;
};

// The index is not checked here: `id` must be below the table's ten rows, which holds because
// LoadCardCatalogue compares the list with kCardCount before it reads any card. Raising kCardCount
// therefore needs a new row as well.
const PowerupNeeds& NeedsOf(int id) {
  static const std::vector<PowerupNeeds> needs{
      {{}, false},                  // 0 nuke
      {{"Fire-rate"}, true},        // 1 fire rate
      {{"Damage"}, true},           // 2 damage
      {{"Coins"}, true},            // 3 coins
      {{"EXP"}, true},              // 4 experience
      {{}, true},                   // 5 homing bullets
      {{"Extra Life"}, false},      // 6 shield
      {{"Ships", "Lives"}, false},  // 7 squad
      {{}, true},                   // 8 invincibility
      {{"Fire-rate Level"}, true},  // 9 spray
  };
  return needs[static_cast<size_t>(id)];
}

std::string RequireSprite(const JsonReader& entry, std::string_view key,
                          const SpriteCatalogue* sprites) {
  return ReadSpriteName(entry.Field(key), sprites);
}

// `levels` is the card's number of level steps, so the caller must have read levelCosts first.
CardStat ReadStat(const JsonReader& entry, int levels) {
  entry.ExpectOnlyFields({"name", "type", "levelStats"});
  CardStat stat;
  JsonReader name = entry.Field("name");
  stat.name = name.AsString();
  // A misspelt name would otherwise load quietly and then never match a powerup's lookup, which
  // reads a missing stat as 0.
  if (std::find(kCardStatNames.begin(), kCardStatNames.end(), stat.name) == kCardStatNames.end()) {
    std::string known;
    for (std::string_view n : kCardStatNames)
      known += (known.empty() ? "\"" : ", \"") + std::string(n) + "\"";
    name.FailExpected("one of " + known);
  }
  stat.type = entry.RequireEnum("type", std::span(kCardStatTypeNames));
  JsonReader list = entry.Field("levelStats");
  for (const JsonReader& value : list.AsArray()) {
    // Factors and counts alike: zero or below never means anything to a powerup.
    stat.levelStats.push_back(value.AsFloat(NumberLimits::Between(0.01f, 1000.0f)));
  }
  // Card::StatAt gives 0 past the end of the list: with 5 levels and only 4 values, the powerup
  // would read 0 at level 5.
  if (static_cast<int>(stat.levelStats.size()) != levels) {
    list.FailExpected(std::to_string(levels) + " values, one per level");
  }
  return stat;
}

Card ReadCard(const JsonReader& entry, int position, const SpriteCatalogue* sprites) {
  entry.ExpectOnlyFields({"id", "name", "icon", "pickupSprite", "description", "unlockLevel",
                          "levelCosts", "stats", "levelDurations"});
  Card card;
  JsonReader id = entry.Field("id");
  card.id = id.AsInt(IntRange::AtLeast(0));
  // The position also picks the card's row in NeedsOf, so an entry moved without its id would be
  // checked against another powerup's needs.
  if (card.id != position) {
    id.FailExpected(std::to_string(position) + " (a card's id is its position in the list)");
  }
  card.name = entry.RequireString("name");
  card.icon = RequireSprite(entry, "icon", sprites);
  card.pickupSprite = RequireSprite(entry, "pickupSprite", sprites);
  card.description = entry.RequireString("description");
  card.unlockLevel = entry.RequireInt("unlockLevel", IntRange::Between(0, kHighestRank));
  // At least one step is required: with none, MaxLevel() would be 0 and the card would count as
  // fully ranked at level 0, never to be bought.
  for (const JsonReader& cost : entry.RequireArray("levelCosts", 1)) {
    cost.ExpectOnlyFields({"coinCost", "gemCost"});
    card.levelCosts.push_back({cost.RequireInt("coinCost", IntRange::Between(0, 1'000'000'000)),
                               cost.RequireInt("gemCost", IntRange::Between(0, 1'000'000'000))});
  }
  // The price list sets the number of levels, which is why it is read before the stats and
  // durations. Three prices mean levels 1 to 3, so each stat then needs three values.
  const int levels = card.MaxLevel();
  for (const JsonReader& stat : entry.RequireArray("stats")) {
    card.stats.push_back(ReadStat(stat, levels));
  }
  JsonReader durations = entry.Field("levelDurations");
  for (const JsonReader& seconds : durations.AsArray()) {
    card.levelDurations.push_back(seconds.AsInt(IntRange::Between(1, 600)));
  }

  const PowerupNeeds& needs = NeedsOf(position);
  // Card::DurationAt gives 0 outside its list, so a timed powerup would last no time at a level
  // without an entry.
  if (needs.timed && static_cast<int>(card.levelDurations.size()) != levels) {
    durations.FailExpected(std::to_string(levels) + " durations in seconds, one per level");
  }
  if (!needs.timed && !card.levelDurations.empty()) {
    durations.FailExpected("an empty list (this card's powerup is not timed)");
  }
  // Only the presence of the needed stats is checked here. Further stats with a known name are let
  // through, and of two with the same name the later one is used by the lookups.
  for (std::string_view stat : needs.stats) {
    bool found = std::any_of(card.stats.begin(), card.stats.end(),
                             [&](const CardStat& s) { return s.name == stat; });
    if (!found) entry.Field("stats").FailExpected("a stat named \"" + std::string(stat) + "\"");
  }
  return card;
}

}  // namespace

std::vector<Card> LoadCardCatalogue(const JsonDocument& document, const SpriteCatalogue* sprites) {
  JsonReader root = document.Root();
  root.ExpectOnlyFields({"cards"});
  JsonReader list = root.Field("cards");
  std::vector<JsonReader> entries = list.AsArray();
  // Must come before the loop: it keeps NeedsOf inside its table and guarantees that front() below
  // has a card to return.
  if (static_cast<int>(entries.size()) != kCardCount) {
    list.FailExpected(std::to_string(kCardCount) + " cards (ids 0 to " +
                      std::to_string(kCardCount - 1) + ", one for each powerup)");
  }
  std::vector<Card> cards;
  std::set<std::string> names;
  for (std::size_t i = 0; i < entries.size(); ++i) {
    cards.push_back(ReadCard(entries[i], static_cast<int>(i), sprites));
    // The name is the card's key in the profile, so two cards may not share one.
    if (!names.insert(cards.back().name).second) {
      entries[i].Field("name").FailExpected("a name no other card has");
    }
  }
  if (cards.front().name != kNukeCardName) {
    entries.front().Field("name").FailExpected(std::string("\"") + kNukeCardName +
                                               "\" (card 0 is the nuke)");
  }
  return cards;
}

std::vector<Card> LoadCardCatalogue(std::string_view text, const std::string& fileName,
                                    const SpriteCatalogue* sprites) {
  return LoadCardCatalogue(JsonDocument::Parse(fileName, text), sprites);
}

std::vector<Card> LoadCardCatalogue(const ContentDir& dir, const SpriteCatalogue* sprites) {
  return LoadCardCatalogue(dir.Load(kCardCatalogueFile), sprites);
}

}  // namespace sv
