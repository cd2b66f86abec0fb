/*
 * Checks that backdrop settings load from JSON into typed values and that bad ones are refused
 * with an exact message. One test reads the shipped data folder; the others start from a small
 * valid document, leave it alone or change it in one place, and pass it to the loader as text. A
 * refusal can then be put down to that one change.
 */
#include "game/content/backdrop_settings.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using nlohmann::json;

// Builds a fresh document on each call, so a test can edit its copy without touching another case.
// The values here have to pass the loader's checks: one bad field would make the refusal cases
// fail with the wrong message.
json ValidBackdrop() {
  return json::parse(R"({
    "background": {"sprite": "bg_space", "sortingOrder": -300, "scrollSpeed": 0.005,
                   "color": "#ffffff"},
    "starLayers": [
      {"sprite": "star", "count": 100, "speed": 0.3, "scale": [0.5, 0.8], "alpha": [0.3, 0.6],
       "twinkleDepth": 0.5, "twinkleSpeed": [0.4, 1.2], "tints": ["#ffffff", "#CFE0FF80"],
       "sortingOrder": -250}
    ],
    "planetSpawners": [
      {"name": "PlanetSpawner", "sprites": ["planet_1"], "sortingOrder": -120,
       "minSpawnDelay": 25, "maxSpawnDelay": 50, "minPlanetSize": 0.3, "maxPlanetSize": 0.6,
       "minPlanetPosZ": 10, "maxPlanetPosZ": 30, "minPlanetSpeed": 0.3, "maxPlanetSpeed": 0.6,
       "minPlanetTransparency": 0.35, "maxPlanetTransparency": 0.75}
    ],
    "overlaySpawner": {"sprite": "overlay_blob", "sortingOrder": -170, "speed": 0.2,
                       "colors": ["#5b3fc4"], "minSpawnDelay": 7, "maxSpawnDelay": 16,
                       "minSize": 1.5, "maxSize": 3.5, "minTransparency": 0.04,
                       "maxTransparency": 0.1}
  })");
}

// Turns the edited document back into text, so the edit goes through the parser too. The path is
// only the name shown in messages; the content comes from `data`.
BackdropSettings Load(const json& data) {
  return LoadBackdropSettings(JsonDocument::Parse("data/backdrop.json", data.dump()));
}

TEST(BackdropSettings, ShippedBackdropLoadsWithinTheStarBudget) {
  BackdropSettings s = LoadBackdropSettings(ContentDir(STARVANE_SOURCE_DIR "/data"));
  EXPECT_FALSE(s.background.sprite.empty());
  int stars = 0;
  for (const StarLayerSettings& layer : s.starLayers) {
    // Summed over the layers, because the budget limits the total and not one layer.
    stars += layer.count;
    EXPECT_LT(layer.sortingOrder, 0) << "the backdrop draws behind the play";
  }
  EXPECT_LE(stars, BackdropSettings::kMaxStars);
  EXPECT_LT(s.background.sortingOrder, 0);
  EXPECT_FALSE(s.planetSpawners.empty());
}

TEST(BackdropSettings, ReadsValuesAndColours) {
  BackdropSettings s = Load(ValidBackdrop());
  EXPECT_EQ(s.background.sprite, "bg_space");
  EXPECT_FLOAT_EQ(s.background.scrollSpeed, 0.005f);
  ASSERT_EQ(s.starLayers.size(), 1u);
  const StarLayerSettings& layer = s.starLayers[0];
  EXPECT_EQ(layer.count, 100);
  EXPECT_EQ(layer.scale, Vec2(0.5f, 0.8f));
  ASSERT_EQ(layer.tints.size(), 2u);
  EXPECT_EQ(layer.tints[0], Color::White());
  // The tint is "#CFE0FF80": red 0xCF is 207 / 255, about 0.81, and the fourth pair is alpha, 0x80
  // / 255, about 0.50.
  EXPECT_NEAR(layer.tints[1].r, 0xcf / 255.0f, 1e-6f);
  EXPECT_NEAR(layer.tints[1].g, 0xe0 / 255.0f, 1e-6f);
  EXPECT_NEAR(layer.tints[1].a, 0x80 / 255.0f, 1e-6f);
  ASSERT_EQ(s.planetSpawners.size(), 1u);
  EXPECT_EQ(s.planetSpawners[0].sprites, std::vector<std::string>{"planet_1"});
  EXPECT_FLOAT_EQ(s.planetSpawners[0].maxPlanetTransparency, 0.75f);
  EXPECT_FLOAT_EQ(s.overlaySpawner.maxTransparency, 0.1f);
}

TEST(BackdropSettings, RefusesBadValuesByName) {
  struct Case {
    const char* pointer;
    json value;  // null removes the field
    const char* message;
  };
  // Each row breaks one rule. The count 601 is one past the limit, "#12345" is a digit short, and
  // "#12345g" has the right length but a letter that is no hex digit. A delay of 10 is fine by
  // itself and fails only against the minimum of 25.
  const Case cases[] = {
      {"/starLayers/0/count", 601,
       "data/backdrop.json: /starLayers/0/count: expected a whole number from 0 to 600, found 601"},
      {"/starLayers/0/scale", json::array({0.8, 0.5}),
       "data/backdrop.json: /starLayers/0/scale: expected [min, max] with min <= max, found "
       "[0.8,0.5]"},
      {"/starLayers/0/tints/1", "#12345",
       "data/backdrop.json: /starLayers/0/tints/1: expected a colour \"#RRGGBB\" or "
       "\"#RRGGBBAA\", found \"#12345\""},
      {"/starLayers/0/tints/0", "#12345g",
       "data/backdrop.json: /starLayers/0/tints/0: expected a colour \"#RRGGBB\" or "
       "\"#RRGGBBAA\", found \"#12345g\""},
      {"/planetSpawners/0/maxSpawnDelay", 10,
       "data/backdrop.json: /planetSpawners/0/maxSpawnDelay: expected a number >= "
       "minSpawnDelay (25), found 10"},
      {"/planetSpawners/0/minSpawnDelay", 0,
       "data/backdrop.json: /planetSpawners/0/minSpawnDelay: expected a number > 0, found 0"},
      {"/planetSpawners/0/sprites", json::array(),
       "data/backdrop.json: /planetSpawners/0/sprites: expected a non-empty array, found []"},
      {"/overlaySpawner/maxTransparency", 1.5,
       "data/backdrop.json: /overlaySpawner/maxTransparency: expected a number from 0 to 1, "
       "found 1.5"},
      {"/overlaySpawner/colours", json::array(),
       "data/backdrop.json: /overlaySpawner/colours: unknown field, expected one of sprite, "
       "sortingOrder, speed, colors, minSpawnDelay, maxSpawnDelay, minSize, maxSize, "
       "minTransparency, maxTransparency"},
      {"/background", nullptr, "data/backdrop.json: /background: missing, expected an object"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.pointer);
    json data = ValidBackdrop();
    json::json_pointer ptr(c.pointer);
    if (c.value.is_null()) {
      // Erasing needs the containing object, so the pointer is split: "/background" gives the root
      // and the key "background".
      data[ptr.parent_pointer()].erase(ptr.back());
    } else {
      // Assigning through a pointer adds a key that is absent, which is how the unknown field
      // "colours" gets in.
      data[ptr] = c.value;
    }
    try {
      Load(data);
      // Does not return, so the remaining rows still run.
      ADD_FAILURE() << "accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(std::string(e.what()), c.message);
    }
  }
}

TEST(BackdropSettings, RefusesMoreStarsThanTheBudgetInAll) {
  json data = ValidBackdrop();
  json layer = data["starLayers"][0];
  // 400 is within the 600 one layer may hold, so it is the sum, 400 + 400 = 800, that gets
  // refused.
  layer["count"] = 400;
  data["starLayers"] = json::array({layer, layer});
  try {
    Load(data);
    ADD_FAILURE() << "accepted";
  } catch (const ContentError& e) {
    EXPECT_EQ(std::string(e.what()),
              "data/backdrop.json: /starLayers: the layers hold 800 stars, expected at most 600 "
              "in all");
  }
}

}  // namespace
}  // namespace sv
