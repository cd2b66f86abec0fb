/*
 * Turns the backdrop's JSON into BackdropSettings: one background, a list of star layers, a list
 * of planet spawners and one overlay spawner. Each part has its own reader, which first refuses
 * unknown field names and then reads every value against a range. Rules that span several entries,
 * the total number of stars and the spawners' names, are kept by LoadBackdropSettings, which runs
 * the part readers in order. The sprite catalogue is handed down unchanged to wherever a sprite
 * name is read.
 */
#include "game/content/backdrop_settings.h"

#include <cctype>

#include "engine/data/unique_names.h"
#include "game/content/content_limits.h"
#include "game/content/sprite_field.h"

namespace sv {

namespace {

// Returns 0 to 15, or -1 for any other character, which callers must test before using the value:
// '7' gives 7, and 'F' is lowered to 'f' and gives 5 + 10 = 15.
int HexDigit(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  // tolower is undefined for negative values other than EOF, and a plain char from a non-ASCII
  // byte may be negative, hence the cast to unsigned char.
  c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  if (c >= 'a' && c <= 'f') return c - 'a' + 10;
  return -1;
}

// A [min, max] pair with min <= max, both in `range`.
Vec2 RequireRange(const JsonReader& object, std::string_view key, NumberLimits range) {
  // The range is applied to both numbers by AsVec2; only their order is left to test here. A pair
  // such as [2, 2] passes and means one fixed value.
  JsonReader field = object.Field(key);
  Vec2 v = field.AsVec2(range);
  if (v.x > v.y) field.FailExpected("[min, max] with min <= max");
  return v;
}

// Two fields `min` and `max` with min <= max, both in `range`.
void RequireMinMax(const JsonReader& object, std::string_view minKey, std::string_view maxKey,
                   NumberLimits range, float& min, float& max) {
  // Both results are written before their order is tested, so min and max mean something only when
  // the call returns normally.
  min = object.RequireFloat(minKey, range);
  max = object.RequireFloat(maxKey, range);
  // The error is reported at the max field and quotes what the min field holds, so the message
  // shows both sides of the conflict. Equal values pass.
  if (min > max)
    object.Field(maxKey).FailExpected("a number >= " + std::string(minKey) + " (" +
                                      object.Field(minKey).FoundText() + ")");
}

// Keeps the order of the file. The first entry that is no colour ends the whole read.
std::vector<Color> ReadColors(const JsonReader& object, std::string_view key) {
  std::vector<Color> colors;
  for (const JsonReader& entry : object.RequireArray(key)) colors.push_back(ReadHexColor(entry));
  return colors;
}

// A star layer may stand still at speed 0, but planets and overlays take kPositiveSpeed, whose
// floor of 0.001 keeps them moving. kSize has the same floor, so nothing is scaled to zero.
constexpr NumberLimits kSpeed = NumberLimits::Between(0, kMaxSpeed);
constexpr NumberLimits kPositiveSpeed = NumberLimits::Between(0.001f, kMaxSpeed);
constexpr NumberLimits kSize = NumberLimits::Between(0.001f, kMaxSize);

BackgroundSettings ReadBackground(const JsonReader& section, const SpriteCatalogue* sprites) {
  section.ExpectOnlyFields({"sprite", "sortingOrder", "scrollSpeed", "color"});
  BackgroundSettings s;
  s.sprite = ReadSpriteName(section.Field("sprite"), sprites);
  s.sortingOrder = section.RequireInt("sortingOrder", IntRange::Any());
  // Picture widths per second: more than a few would flicker, not scroll.
  s.scrollSpeed = section.RequireFloat("scrollSpeed", NumberLimits::Between(-10, 10));
  s.color = ReadHexColor(section.Field("color"));
  return s;
}

StarLayerSettings ReadStarLayer(const JsonReader& entry, const SpriteCatalogue* sprites) {
  // Each name read below must stand in this list, or a file that holds it is refused. A name
  // listed here but not read would be accepted and silently ignored.
  entry.ExpectOnlyFields({"sprite", "count", "speed", "scale", "alpha", "twinkleDepth",
                          "twinkleSpeed", "tints", "sortingOrder"});
  StarLayerSettings s;
  s.sprite = ReadSpriteName(entry.Field("sprite"), sprites);
  // This limits one layer only; LoadBackdropSettings limits the sum of all layers to the same
  // number.
  s.count = entry.RequireInt("count", IntRange::Between(0, BackdropSettings::kMaxStars));
  s.speed = entry.RequireFloat("speed", kSpeed);
  s.scale = RequireRange(entry, "scale", kSize);
  s.alpha = RequireRange(entry, "alpha", NumberLimits::Between(0, 1));
  s.twinkleDepth = entry.RequireFloat("twinkleDepth", NumberLimits::Between(0, 1));
  s.twinkleSpeed = RequireRange(entry, "twinkleSpeed", NumberLimits::Between(0, 1000));
  s.tints = ReadColors(entry, "tints");
  s.sortingOrder = entry.RequireInt("sortingOrder", IntRange::Any());
  return s;
}

// The caller passes the same `names` for each spawner in the file, so that a name can be compared
// with those of earlier entries.
PlanetSpawnerSettings ReadPlanetSpawner(const JsonReader& entry, UniqueNames& names,
                                        const SpriteCatalogue* sprites) {
  entry.ExpectOnlyFields({"name", "sprites", "sortingOrder", "minSpawnDelay", "maxSpawnDelay",
                          "minPlanetSize", "maxPlanetSize", "minPlanetPosZ", "maxPlanetPosZ",
                          "minPlanetSpeed", "maxPlanetSpeed", "minPlanetTransparency",
                          "maxPlanetTransparency"});
  PlanetSpawnerSettings s;
  s.name = names.Take(entry.Field("name"));
  for (const JsonReader& sprite : entry.RequireArray("sprites", 1))
    s.sprites.push_back(ReadSpriteName(sprite, sprites));
  s.sortingOrder = entry.RequireInt("sortingOrder", IntRange::Any());
  // Waits above zero: a zero wait would spawn one picture every frame.
  RequireMinMax(entry, "minSpawnDelay", "maxSpawnDelay", NumberLimits::Positive(), s.minSpawnDelay,
                s.maxSpawnDelay);
  RequireMinMax(entry, "minPlanetSize", "maxPlanetSize", kSize, s.minPlanetSize, s.maxPlanetSize);
  // Unlike sizes and speeds, a depth of 0 is allowed.
  RequireMinMax(entry, "minPlanetPosZ", "maxPlanetPosZ", NumberLimits::Between(0, 1000),
                s.minPlanetPosZ, s.maxPlanetPosZ);
  RequireMinMax(entry, "minPlanetSpeed", "maxPlanetSpeed", kPositiveSpeed, s.minPlanetSpeed,
                s.maxPlanetSpeed);
  // Only the lower end is limited here, while the overlay's transparency below must stay within 0
  // to 1.
  RequireMinMax(entry, "minPlanetTransparency", "maxPlanetTransparency", NumberLimits::AtLeast(0),
                s.minPlanetTransparency, s.maxPlanetTransparency);
  return s;
}

OverlaySpawnerSettings ReadOverlaySpawner(const JsonReader& section,
                                          const SpriteCatalogue* sprites) {
  section.ExpectOnlyFields({"sprite", "sortingOrder", "speed", "colors", "minSpawnDelay",
                            "maxSpawnDelay", "minSize", "maxSize", "minTransparency",
                            "maxTransparency"});
  OverlaySpawnerSettings s;
  s.sprite = ReadSpriteName(section.Field("sprite"), sprites);
  s.sortingOrder = section.RequireInt("sortingOrder", IntRange::Any());
  s.speed = section.RequireFloat("speed", kPositiveSpeed);
  s.colors = ReadColors(section, "colors");
  // The waits must be above zero for the same reason as the planets' waits.
  RequireMinMax(section, "minSpawnDelay", "maxSpawnDelay", NumberLimits::Positive(),
                s.minSpawnDelay, s.maxSpawnDelay);
  RequireMinMax(section, "minSize", "maxSize", kSize, s.minSize, s.maxSize);
  RequireMinMax(section, "minTransparency", "maxTransparency", NumberLimits::Between(0, 1),
                s.minTransparency, s.maxTransparency);
  return s;
}

}  // namespace

// Gives channels from 0 to 1, with an alpha of 1 when the text has none. Digits may be capital or
// small.
Color ReadHexColor(const JsonReader& value) {
  static constexpr const char* kExpected = "a colour \"#RRGGBB\" or \"#RRGGBBAA\"";
  std::string text = value.AsString();
  // The length comes first: it makes text[0] valid for the next test, and since 7 and 9 are odd,
  // the digits after '#' always form whole pairs for the loop.
  if (text.size() != 7 && text.size() != 9) value.FailExpected(kExpected);
  if (text[0] != '#') value.FailExpected(kExpected);
  float channels[4] = {1, 1, 1, 1};
  // i steps over pairs of digits while c counts channels. "#FF8000" gives 255/255 = 1, 128/255 =
  // about 0.502 and 0/255 = 0, and leaves alpha at its preset 1. Nine characters fill c = 0 to 3,
  // just the size of the array.
  for (size_t i = 1, c = 0; i < text.size(); i += 2, ++c) {
    int hi = HexDigit(text[i]), lo = HexDigit(text[i + 1]);
    if (hi < 0 || lo < 0) value.FailExpected(kExpected);
    channels[c] = static_cast<float>(hi * 16 + lo) / 255.0f;
  }
  return {channels[0], channels[1], channels[2], channels[3]};
}

BackdropSettings LoadBackdropSettings(const JsonDocument& document,
                                      const SpriteCatalogue* sprites) {
  JsonReader root = document.Root();
  root.ExpectOnlyFields({"background", "starLayers", "planetSpawners", "overlaySpawner"});
  BackdropSettings settings;
  settings.background = ReadBackground(root.RequireObject("background"), sprites);
  // The reader of the whole array is kept, so that too many stars can be reported against the
  // array and not against one layer.
  JsonReader layers = root.Field("starLayers");
  int stars = 0;
  for (const JsonReader& entry : layers.AsArray()) {
    settings.starLayers.push_back(ReadStarLayer(entry, sprites));
    stars += settings.starLayers.back().count;
  }
  // Needed besides the limit in ReadStarLayer: two layers of kMaxStars each pass there, yet
  // together hold twice the limit.
  if (stars > BackdropSettings::kMaxStars)
    layers.Fail("the layers hold " + std::to_string(stars) + " stars, expected at most " +
                std::to_string(BackdropSettings::kMaxStars) + " in all");
  // Made outside the loop, because a new one for each entry would forget the names already taken.
  UniqueNames spawnerNames("planet spawner");
  for (const JsonReader& entry : root.RequireArray("planetSpawners"))
    settings.planetSpawners.push_back(ReadPlanetSpawner(entry, spawnerNames, sprites));
  settings.overlaySpawner = ReadOverlaySpawner(root.RequireObject("overlaySpawner"), sprites);
  return settings;
}

BackdropSettings LoadBackdropSettings(std::string_view text, const std::string& fileName,
                                      const SpriteCatalogue* sprites) {
  return LoadBackdropSettings(JsonDocument::Parse(fileName, text), sprites);
}

BackdropSettings LoadBackdropSettings(const ContentDir& dir, const SpriteCatalogue* sprites) {
  return LoadBackdropSettings(dir.Load(kBackdropFile), sprites);
}

}  // namespace sv
