#pragma once
#include <vector>

#include "game/content/content_dir.h"
#include "game/content/json_reader.h"
#include "game/shop/ship.h"

namespace sv {

inline constexpr const char* kShipCatalogueFile = "ships.json";

// Reads the ship catalogue, { "ships": [ ... ] }, checking that there is at least ship 0, that
// entry k has id k (lookups index the list by id), that prices are >= 0, collider sizes > 0,
// bonus factors > 0 and bonus types known. Throws ContentError on the first fault.
std::vector<Ship> LoadShipCatalogue(const JsonDocument& document);
std::vector<Ship> LoadShipCatalogue(const ContentDir& dir);

}  // namespace sv
