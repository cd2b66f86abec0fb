#pragma once
#include <vector>

#include "engine/data/json_document.h"
#include "game/content/card.h"
#include "game/content/content_dir.h"

namespace sv {

class SpriteCatalogue;

inline constexpr const char* kCardCatalogueFile = "cards.json";

// The number of cards the game's powerups are written for: ids 0 to 9.
inline constexpr int kCardCount = 10;
// The card at id 0 is the nuke, found by this name in the profile and by the tutorials.
inline constexpr const char* kNukeCardName = "Nuke!";

// Reads the powerup card catalogue, { "cards": [ ... ] }, checking that there are exactly ten
// cards, that entry k has id k, that card 0 is "Nuke!", that names are unique, that prices are
// >= 0 and the unlock rank between 0 and 30, that every stat has a known name and one value per
// level, that durations are either absent or one per level, that each powerup finds the stats
// and durations it reads, and, given a sprite catalogue, that the icon and pickup sprites
// exist. Throws ContentError on the first fault.
std::vector<Card> LoadCardCatalogue(const JsonDocument& document,
                                    const SpriteCatalogue* sprites = nullptr);
std::vector<Card> LoadCardCatalogue(std::string_view text, const std::string& fileName,
                                    const SpriteCatalogue* sprites = nullptr);
std::vector<Card> LoadCardCatalogue(const ContentDir& dir,
                                    const SpriteCatalogue* sprites = nullptr);

}  // namespace sv
