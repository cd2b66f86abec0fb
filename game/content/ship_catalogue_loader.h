#pragma once
#include <vector>

#include "engine/data/json_document.h"
#include "game/content/content_dir.h"
#include "game/shop/ship.h"

namespace sv {

class SpriteCatalogue;

inline constexpr const char* kShipCatalogueFile = "ships.json";

// Reads the ship catalogue, { "ships": [ ... ] }, checking that there is at least ship 0, that
// entry k has id k (lookups index the list by id), that prices are >= 0, collider sizes > 0,
// bonus factors > 0 and bonus types known. Throws ContentError on the first fault.
// Given the catalogue, the icon and sprite of every ship must exist.
std::vector<Ship> LoadShipCatalogue(const JsonDocument& document,
                                    const SpriteCatalogue* sprites = nullptr);
std::vector<Ship> LoadShipCatalogue(std::string_view text, const std::string& fileName,
                                    const SpriteCatalogue* sprites = nullptr);
std::vector<Ship> LoadShipCatalogue(const ContentDir& dir,
                                    const SpriteCatalogue* sprites = nullptr);

}  // namespace sv
