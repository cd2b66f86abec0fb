#pragma once
#include "engine/data/json_document.h"
#include "game/content/content_dir.h"
#include "game/content/enemy_catalogue.h"

namespace sv {

class SpriteCatalogue;

inline constexpr const char* kEnemiesFile = "enemies.json";
inline constexpr const char* kDropsFile = "drops.json";

// Reads the enemies, their bullets, the explosion effects and the spawner's settings. Checks
// unique names, that every name the spawner, an enemy's bullet, explosion or item drops uses
// exists, that orbs and ships have a bullet, speed and turn ranges run from low to high, health
// is above 0, drop counts and the fire delays are >= 0 and, given a sprite catalogue, that
// every sprite exists. Throws ContentError on the first fault.
EnemyCatalogue LoadEnemyCatalogue(const JsonDocument& document,
                                  const SpriteCatalogue* sprites = nullptr);
EnemyCatalogue LoadEnemyCatalogue(std::string_view text, const std::string& fileName,
                                  const SpriteCatalogue* sprites = nullptr);
EnemyCatalogue LoadEnemyCatalogue(const ContentDir& dir, const SpriteCatalogue* sprites = nullptr);

// Reads the coin and EXP orbs and the in-run experience settings.
DropsSettings LoadDropsSettings(const JsonDocument& document,
                                const SpriteCatalogue* sprites = nullptr);
DropsSettings LoadDropsSettings(std::string_view text, const std::string& fileName,
                                const SpriteCatalogue* sprites = nullptr);
DropsSettings LoadDropsSettings(const ContentDir& dir, const SpriteCatalogue* sprites = nullptr);

}  // namespace sv
