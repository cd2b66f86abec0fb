#pragma once
#include <string>

#include "engine/core/vec2.h"
#include "engine/data/json_document.h"
#include "game/content/content_dir.h"

namespace sv {

inline constexpr const char* kTuningFile = "tuning.json";

// The scene settings of the game's components, one section per component, named like the
// component's fields. A field with a code default may be left out of the file.

// The fading scene loader.
struct LevelLoaderTuning {
  float transitionTime = 1;  // seconds of game time the fade needs to cover the screen
};

// The player ship's controller on the scripts object.
struct PlayerControllerTuning {
  float invincibilityTransparency = 0.35f;  // sprite alpha the ship fades to while invincible
};

// The player ship object as the "game" scene creates it, before it is dressed as the selected
// ship. Its sprite's half size bounds where the ship may fly.
struct PlayerShipTuning {
  std::string sprite;
  Vec2 startPosition;
  std::string engineFlameSprite;  // the picture of each engine flame
};

// The main camera: unrotated, centred on the world origin.
struct CameraTuning {
  float orthographicSize = 0;  // half the visible height, world units
  // The narrowest shape (width / height) the world is shown in: narrower windows keep this
  // width and see more height, so the ship and what comes at it stay in view.
  float minAspect = 4.0f / 3.0f;
};

// The rewarded-video door.
struct AdMediationManagerTuning {
  bool isTesting = false;    // the network's test videos
  float adMinTimeDelay = 0;  // minutes without offers after a rewarded video; no code default
};

// The revive offer after the first death of a run.
struct ExtraLifePopupTuning {
  float PopupTime = 0;  // seconds of real time the offer stays up; no code default
};

// The rank progress screen after a run.
struct RankupSystemTuning {
  float startDelay = 1;  // game seconds from the screen appearing to the fill starting
};

// The run's pickup spawner.
struct ItemSpawningTuning {
  float minSpawnDelay = 8;   // game seconds between two spawn ticks, at the least
  float maxSpawnDelay = 14;  // and at the most
  float pickupSpeed = 4;     // world units per second a pickup drifts left
};

// The run's three quick-slot buttons: the charges each slot starts a run with. A negative
// count shows the slot disabled. No code defaults.
struct PowerupsManagerTuning {
  int powerup1Amount = 0;
  int powerup2Amount = 0;
  int powerup3Amount = 0;
};

// The third quick slot's powerup, which turns the enemy bullets on screen against the enemies.
struct EnemyBulletsKillEnemiesTuning {
  float duration = 5;            // seconds of game time it lasts
  float damage = 30;             // what a turned bullet deals to an enemy
  Color tint{0.3f, 0.9f, 1, 1};  // the turned bullets' colour, "#RRGGBB" or "#RRGGBBAA"
  std::string sprite;            // the pale bullet picture the tint colours
};

struct Tuning {
  LevelLoaderTuning levelLoader;
  PlayerControllerTuning playerController;
  PlayerShipTuning playerShip;
  CameraTuning camera;
  AdMediationManagerTuning adMediationManager;
  ExtraLifePopupTuning extraLifePopup;
  RankupSystemTuning rankupSystem;
  ItemSpawningTuning itemSpawning;
  PowerupsManagerTuning powerupsManager;
  EnemyBulletsKillEnemiesTuning enemyBulletsKillEnemies;
};

class SpriteCatalogue;

// Throws ContentError on the first missing, misspelt or out-of-range setting. The ship must start
// within twice the visible area around the origin (at the 16:9 reference screen) and, given the
// catalogue, its sprites must exist.
Tuning LoadTuning(const JsonDocument& document, const SpriteCatalogue* sprites = nullptr);
Tuning LoadTuning(std::string_view text, const std::string& fileName,
                  const SpriteCatalogue* sprites = nullptr);
Tuning LoadTuning(const ContentDir& dir, const SpriteCatalogue* sprites = nullptr);

}  // namespace sv
