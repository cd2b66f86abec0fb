/*
 * Reads the list of ships into a vector in file order. LoadShipCatalogue refuses an empty list,
 * then gives ReadShip each entry with its index, which the entry's id must equal. That rule lets
 * other code use an id directly as an index into the vector.
 */
#include "game/content/ship_catalogue_loader.h"

#include <span>
#include <string>

#include "game/content/content_limits.h"
#include "game/content/sprite_field.h"

namespace sv {

namespace {

// For a bonus on the fire delay, a factor of 2 halves the delay and 0.5 doubles it.
ShipBonus ReadBonus(const JsonReader& entry) {
  entry.ExpectOnlyFields({"type", "multiplierValue"});
  ShipBonus bonus;
  bonus.type = entry.RequireEnum("type", std::span(kShipBonusTypeNames));
  // The fire delay is divided by the factor, so zero or less can never be meant.
  bonus.multiplierValue = entry.RequireFloat("multiplierValue", NumberLimits::Positive());
  return bonus;
}

// Fills one ship, checking sprite names against the catalogue if there is one. Both prices must be
// written, but either may be 0.
Ship ReadShip(const JsonReader& entry, int position, const SpriteCatalogue* sprites) {
  entry.ExpectOnlyFields({"id", "icon", "sprite", "bonuses", "engineFire", "cost_Coins",
                          "cost_Gems", "colliderOffset", "colliderSize"});
  Ship ship;
  JsonReader id = entry.Field("id");
  ship.id = id.AsInt(IntRange::AtLeast(0));
  // Catches gaps, repeats and reordering at once: ids 0, 2, 1 fail at the second entry, where 1 is
  // expected.
  if (ship.id != position) {
    id.FailExpected(std::to_string(position) + " (a ship's id is its position in the list)");
  }
  ship.icon = ReadSpriteName(entry.Field("icon"), sprites);
  ship.sprite = ReadSpriteName(entry.Field("sprite"), sprites);
  for (const JsonReader& bonus : entry.RequireArray("bonuses")) {
    ship.bonuses.push_back(ReadBonus(bonus));
  }
  // Points are kept in file order and may be negative, as they can lie on either side of the ship.
  for (const JsonReader& point : entry.RequireArray("engineFire")) {
    ship.engineFire.push_back(point.AsVec2(NumberLimits::Between(-kMaxSize, kMaxSize)));
  }
  ship.cost_Coins = entry.RequireInt("cost_Coins", IntRange::AtLeast(0));
  ship.cost_Gems = entry.RequireInt("cost_Gems", IntRange::AtLeast(0));
  ship.colliderOffset =
      entry.RequireVec2("colliderOffset", NumberLimits::Between(-kMaxSize, kMaxSize));
  // The minimum applies to width and height alike, so the collider cannot collapse to a line.
  ship.colliderSize = entry.RequireVec2("colliderSize", NumberLimits::Between(0.01f, kMaxSize));
  return ship;
}

}  // namespace

std::vector<Ship> LoadShipCatalogue(const JsonDocument& document, const SpriteCatalogue* sprites) {
  JsonReader root = document.Root();
  root.ExpectOnlyFields({"ships"});
  // Ship 0 is the starting ship and the selection every fresh profile reads, so it must exist.
  JsonReader list = root.Field("ships");
  std::vector<JsonReader> entries = list.AsArray();
  if (entries.empty())
    list.FailExpected("a non-empty array (ship 0, the starting ship, must exist)");
  std::vector<Ship> ships;
  ships.reserve(entries.size());
  for (std::size_t i = 0; i < entries.size(); ++i) {
    // The index is the id ReadShip expects, so the vector must keep file order, without sorting or
    // skipping.
    ships.push_back(ReadShip(entries[i], static_cast<int>(i), sprites));
  }
  return ships;
}

std::vector<Ship> LoadShipCatalogue(std::string_view text, const std::string& fileName,
                                    const SpriteCatalogue* sprites) {
  return LoadShipCatalogue(JsonDocument::Parse(fileName, text), sprites);
}

std::vector<Ship> LoadShipCatalogue(const ContentDir& dir, const SpriteCatalogue* sprites) {
  return LoadShipCatalogue(dir.Load(kShipCatalogueFile), sprites);
}

}  // namespace sv
