#pragma once
#include <string>
#include <vector>

#include "engine/data/json_document.h"
#include "game/content/content_dir.h"
#include "game/progression/rank.h"

namespace sv {

class SpriteCatalogue;

inline constexpr const char* kRankTableFile = "ranks.json";

// The rank table as the data file holds it: the badge of rank 0, and one entry for each of
// ranks 1 to 30 (entry k describes rank k+1).
struct RankTable {
  std::string startingBadge;
  std::vector<Rank> ranks;
};

// Reads { "startingBadge": ..., "ranks": [ ... ] }, checking that there are exactly thirty
// entries, that entry k names rank k+1, that the EXP each rank needs is above 0 and rises from
// rank to rank, that badges are named and unique, and that every reward has a known type and an
// amount above 0 (a card reward, which pays nothing, may say 0). Throws ContentError on the
// first fault.
// Given the catalogue, every badge must be a sprite.
RankTable LoadRankTable(const JsonDocument& document, const SpriteCatalogue* sprites = nullptr);
RankTable LoadRankTable(std::string_view text, const std::string& fileName,
                        const SpriteCatalogue* sprites = nullptr);
RankTable LoadRankTable(const ContentDir& dir, const SpriteCatalogue* sprites = nullptr);

}  // namespace sv
