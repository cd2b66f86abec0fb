#pragma once
#include <string>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/data/json_document.h"
#include "game/content/content_dir.h"

namespace sv {

class SpriteCatalogue;

inline constexpr const char* kWeaponsFile = "weapons.json";

// One kind of player bullet, weakest first: what its template is built from.
struct PlayerBulletKind {
  std::string sprite;
  float maxSpeed = 5;  // world units per second along the bullet's own +x
  float Damage = 10;   // before the damage multipliers
  Vec2 colliderSize;   // the trigger box that enemies feel
};

// What the gun fires at one level of the run: which bullet kind, where the bullets of one shot
// stand (multiples of the spacing vector, in spawn order) and how much faster than the base
// fire delay it fires.
struct FirePattern {
  int bullet = 1;          // 1-based index into the bullet kinds
  std::vector<float> k;    // one bullet per entry
  float delayDivisor = 1;  // base delay of this level = the gun's fire delay / this
};

// The player's guns: the bullet kinds, the fire pattern of each level (row i is level i + 1; the
// last row serves every level above it) and the muzzle.
struct Weapons {
  Vec2 bulletOffset{0, 0.5f};  // muzzle position in the ship's own frame
  std::vector<PlayerBulletKind> bullets;
  std::vector<FirePattern> firePatterns;
};

// Reads { "bulletOffset": [x, y], "bullets": [...], "firePatterns": [...] }, checking three
// bullet kinds with positive speeds, damages >= 0, collider sizes > 0, levels that count up from 1,
// bullet indices that name a kind, at least one bullet per shot and delay divisors > 0. Throws
// ContentError on the first fault.
// Given the catalogue, every bullet's sprite must exist.
Weapons LoadWeapons(const JsonDocument& document, const SpriteCatalogue* sprites = nullptr);
Weapons LoadWeapons(std::string_view text, const std::string& fileName,
                    const SpriteCatalogue* sprites = nullptr);
Weapons LoadWeapons(const ContentDir& dir, const SpriteCatalogue* sprites = nullptr);

}  // namespace sv
