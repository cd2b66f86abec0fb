#pragma once
#include <string>
#include <vector>

#include "engine/core/vec2.h"
#include "engine/data/json_document.h"
#include "game/content/content_dir.h"

namespace sv {

class SpriteCatalogue;

inline constexpr const char* kBackdropFile = "backdrop.json";

// The space backdrop both scenes draw behind everything: sprites by name, sorting orders
// (negative, below the play), speeds and counts. Colours are "#RRGGBB" or "#RRGGBBAA".

// The repeating space picture and how fast it slides.
struct BackgroundSettings {
  std::string sprite;
  int sortingOrder = 0;
  float scrollSpeed = 0;  // picture widths per second
  Color color = Color::White();
};

// One parallax layer of stars; ranges are [min, max].
struct StarLayerSettings {
  std::string sprite;
  int count = 0;
  float speed = 0;  // world units per second
  Vec2 scale{1, 1};
  Vec2 alpha{1, 1};
  float twinkleDepth = 0;
  Vec2 twinkleSpeed;  // radians per second
  std::vector<Color> tints;
  int sortingOrder = 0;
};

// One spawner of things drifting by far behind (planets, nebulae).
struct PlanetSpawnerSettings {
  std::string name;
  std::vector<std::string> sprites;
  int sortingOrder = 0;  // of the nearest; farther ones draw below
  float minSpawnDelay = 0, maxSpawnDelay = 0;
  float minPlanetSize = 0, maxPlanetSize = 0;
  float minPlanetPosZ = 0, maxPlanetPosZ = 0;
  float minPlanetSpeed = 0, maxPlanetSpeed = 0;
  float minPlanetTransparency = 0, maxPlanetTransparency = 0;
};

// The translucent tinted shapes.
struct OverlaySpawnerSettings {
  std::string sprite;
  int sortingOrder = 0;
  float speed = 0;  // world units per second
  std::vector<Color> colors;
  float minSpawnDelay = 0, maxSpawnDelay = 0;
  float minSize = 0, maxSize = 0;
  float minTransparency = 0, maxTransparency = 0;
};

struct BackdropSettings {
  // A cap that keeps the backdrop cheap on a phone.
  static constexpr int kMaxStars = 600;

  BackgroundSettings background;
  std::vector<StarLayerSettings> starLayers;
  std::vector<PlanetSpawnerSettings> planetSpawners;
  OverlaySpawnerSettings overlaySpawner;
};

// Throws ContentError on the first missing, misspelt or out-of-range value.
// Given the catalogue, every sprite must exist. Planet spawners, whose names name their scene
// objects, must have unique names.
BackdropSettings LoadBackdropSettings(const JsonDocument& document,
                                      const SpriteCatalogue* sprites = nullptr);
BackdropSettings LoadBackdropSettings(std::string_view text, const std::string& fileName,
                                      const SpriteCatalogue* sprites = nullptr);
BackdropSettings LoadBackdropSettings(const ContentDir& dir,
                                      const SpriteCatalogue* sprites = nullptr);

// A colour written "#RRGGBB" or "#RRGGBBAA".
Color ReadHexColor(const JsonReader& value);

}  // namespace sv
