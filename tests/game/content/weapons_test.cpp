/*
 * Checks the loading of the weapon data: the bullet kinds and the fire pattern of each weapon
 * level. The shipped file is tested for its size and for the order of its kinds, while a small
 * valid document in memory is used to check exact values and refusals. For a refusal the document
 * is damaged in one place, written out as text and loaded again through ErrorOf, and the message
 * is compared with the expected beginning.
 */
#include "game/content/weapons.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using nlohmann::json;

// Holds exactly three bullet kinds, as the loader demands, and two fire patterns whose levels
// count up from 1. The second pattern skips from kind 1 to kind 3, which shows that a level may
// use any of the kinds.
json ValidWeapons() {
  return json::parse(R"({
    "bulletOffset": [0.5, 0],
    "bullets": [
      {"sprite": "a", "maxSpeed": 10, "Damage": 10, "colliderSize": [0.3, 0.1]},
      {"sprite": "b", "maxSpeed": 12, "Damage": 15, "colliderSize": [0.3, 0.1]},
      {"sprite": "c", "maxSpeed": 14, "Damage": 20, "colliderSize": [0.3, 0.1]}
    ],
    "firePatterns": [
      {"level": 1, "bullet": 1, "k": [0], "delayDivisor": 1},
      {"level": 2, "bullet": 3, "k": [1, -1], "delayDivisor": 2}
    ]
  })");
}

// Gives the message of a refusal. Exceptions other than ContentError pass through and fail the
// test.
std::string ErrorOf(const json& data) {
  try {
    LoadWeapons(JsonDocument::Parse("data/weapons.json", data.dump()));
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

TEST(Weapons, ShippedWeaponsHaveNineLevelsOfThreeKinds) {
  Weapons w = LoadWeapons(ContentDir(STARVANE_SOURCE_DIR "/data"));
  // The sizes are asserted, not just expected, so the test stops here if the lists have the wrong
  // length.
  ASSERT_EQ(w.bullets.size(), 3u);
  ASSERT_EQ(w.firePatterns.size(), 9u);
  // The later kinds fly faster and are bigger; what a level adds to the damage per second
  // comes from its shots and its fire rate (the report's damage-per-second check covers that).
  for (size_t i = 1; i < w.bullets.size(); ++i) {
    // Each kind is compared with the one before it and must be strictly greater, so two kinds with
    // equal speed or equal height fail.
    EXPECT_LT(w.bullets[i - 1].maxSpeed, w.bullets[i].maxSpeed) << "bullet kind " << i + 1;
    EXPECT_LT(w.bullets[i - 1].colliderSize.y, w.bullets[i].colliderSize.y)
        << "bullet kind " << i + 1;
  }
}

TEST(Weapons, ReadsGivenValues) {
  Weapons w = LoadWeapons(JsonDocument::Parse("data/weapons.json", ValidWeapons().dump()));
  EXPECT_EQ(w.bulletOffset, Vec2(0.5f, 0));
  EXPECT_EQ(w.bullets[1].sprite, "b");
  EXPECT_FLOAT_EQ(w.bullets[2].maxSpeed, 14);
  EXPECT_FLOAT_EQ(w.bullets[2].Damage, 20);
  ASSERT_EQ(w.firePatterns.size(), 2u);
  // Bullet kinds are numbered from 1 in the patterns but stored from 0: bullet 3 is the entry at
  // bullets[2].
  EXPECT_EQ(w.firePatterns[1].bullet, 3);
  EXPECT_EQ(w.firePatterns[1].k, (std::vector<float>{1, -1}));
  EXPECT_FLOAT_EQ(w.firePatterns[1].delayDivisor, 2);
}

// Each row spoils one place in the valid document. The level row shows the counting rule: the
// pattern at index 1 must be level 2, so 3 is refused even though it is a whole number above the
// previous level.
TEST(Weapons, RefusesBadDataByName) {
  struct Case {
    const char* pointer;
    json value;  // null removes the field
    const char* message;
  };
  const Case cases[] = {
      {"/bullets/1/maxSpeed", 0,
       "data/weapons.json: /bullets/1/maxSpeed: expected a number from 0.01 to 200, found 0"},
      {"/bullets/0/Damage", -1,
       "data/weapons.json: /bullets/0/Damage: expected a number >= 0, found -1"},
      {"/bullets/2/colliderSize", json::array({0.3, 0}),
       "data/weapons.json: /bullets/2/colliderSize: expected a pair of numbers [x, y]"},
      {"/bullets/3", json::object(),
       "data/weapons.json: /bullets: expected an array of 3 bullet kinds, weakest first, found "},
      {"/firePatterns/1/level", 3,
       "data/weapons.json: /firePatterns/1/level: expected 2 (levels count up from 1, one row "
       "each), found 3"},
      {"/firePatterns/0/bullet", 4,
       "data/weapons.json: /firePatterns/0/bullet: expected a whole number from 1 to 3, found 4"},
      {"/firePatterns/0/k", json::array(),
       "data/weapons.json: /firePatterns/0/k: expected a non-empty array, found []"},
      {"/firePatterns/1/delayDivisor", 0,
       "data/weapons.json: /firePatterns/1/delayDivisor: expected a number > 0, found 0"},
      {"/firePatterns/0/delay", 1,
       "data/weapons.json: /firePatterns/0/delay: unknown field, expected one of level, bullet, "
       "k, delayDivisor"},
      {"/firePatterns", json::array(),
       "data/weapons.json: /firePatterns: expected a non-empty array, found []"},
  };
  for (const Case& c : cases) {
    json data = ValidWeapons();
    json::json_pointer ptr(c.pointer);
    if (c.value.is_null()) {
      data[ptr.parent_pointer()].erase(ptr.back());
    } else {
      // Writing to "/bullets/3" goes one past the end of a three-element array, and the JSON
      // library grows the array to fit. That is how the row with too many kinds gets its fourth
      // entry.
      data[ptr] = c.value;
    }
    std::string error = ErrorOf(data);
    // Only the beginning is compared, because the row for the bullet count ends at "found " and
    // leaves out the long array that follows. An error shorter than the expected text still fails,
    // since substr then returns all of it.
    EXPECT_EQ(error.substr(0, std::string(c.message).size()), c.message) << c.pointer;
  }
}

}  // namespace
}  // namespace sv
