/*
 * Checks how the tuning settings are read from JSON, both the shipped file and small documents
 * built in memory. Most tests start from ValidTuning, change a copy, and send it through Load,
 * which turns it into text and parses it again before LoadTuning sees it. Accepted data is
 * compared field by field. Refused data goes through ErrorOf, which hands back the text of the
 * ContentError for an exact comparison. The tests share no state, so they can run in any order.
 */
#include "game/content/tuning.h"

#include <gtest/gtest.h>

namespace sv {
namespace {

using nlohmann::json;

// A complete document that the loader accepts, with values mostly different from the code
// defaults, so a test can tell a value that was read from one that was filled in: transitionTime
// is 0.5 here and 1 by default. A new required setting has to be added here too, or the tests that
// load this document fail.
json ValidTuning() {
  return json::parse(R"({
    "levelLoader": {"transitionTime": 0.5},
    "playerController": {"invincibilityTransparency": 0.5},
    "playerShip": {"sprite": "ship_0", "startPosition": [-6, 1], "engineFlameSprite": "flame"},
    "camera": {"orthographicSize": 5.4},
    "adMediationManager": {"isTesting": true, "adMinTimeDelay": 2},
    "extraLifePopup": {"PopupTime": 4},
    "rankupSystem": {"startDelay": 0.5},
    "powerupsManager": {"powerup1Amount": 2, "powerup2Amount": 0, "powerup3Amount": -1},
    "enemyBulletsKillEnemies": {"duration": 3, "damage": 12, "tint": "#00ff80", "sprite": "turned"}
  })");
}

// The path given to Parse opens no file here; the text comes from dump(). It matters because each
// error message begins with it.
Tuning Load(const json& data) {
  return LoadTuning(JsonDocument::Parse("data/tuning.json", data.dump()));
}

// Only ContentError is caught, so an exception of another type escapes and fails the test instead
// of passing for a refusal. If nothing is thrown, control reaches the last return and the caller's
// comparison shows that the refusal is missing.
std::string ErrorOf(const json& data) {
  try {
    Load(data);
  } catch (const ContentError& e) {
    return e.what();
  }
  return "";
}

// Reads the real data directory, so a deliberate change to one of the exact values below needs the
// same change here. The camera size is only required to be positive and can be tuned freely.
TEST(Tuning, ShippedTuningLoads) {
  Tuning t = LoadTuning(ContentDir(STARVANE_SOURCE_DIR "/data"));
  EXPECT_FLOAT_EQ(t.levelLoader.transitionTime, 1.0f);
  EXPECT_FLOAT_EQ(t.playerController.invincibilityTransparency, 0.35f);
  EXPECT_EQ(t.playerShip.sprite, "ship_0");
  EXPECT_GT(t.camera.orthographicSize, 0);
}

TEST(Tuning, ReadsGivenValues) {
  Tuning t = Load(ValidTuning());
  EXPECT_FLOAT_EQ(t.levelLoader.transitionTime, 0.5f);
  EXPECT_FLOAT_EQ(t.playerController.invincibilityTransparency, 0.5f);
  EXPECT_EQ(t.playerShip.startPosition, Vec2(-6, 1));
  EXPECT_FLOAT_EQ(t.camera.orthographicSize, 5.4f);
  EXPECT_TRUE(t.adMediationManager.isTesting);
  EXPECT_FLOAT_EQ(t.adMediationManager.adMinTimeDelay, 2.0f);
  EXPECT_FLOAT_EQ(t.extraLifePopup.PopupTime, 4.0f);
  EXPECT_FLOAT_EQ(t.rankupSystem.startDelay, 0.5f);
  // The three amounts cover a positive number, zero and -1, the lowest value the loader takes.
  EXPECT_EQ(t.powerupsManager.powerup1Amount, 2);
  EXPECT_EQ(t.powerupsManager.powerup2Amount, 0);
  EXPECT_EQ(t.powerupsManager.powerup3Amount, -1);
  EXPECT_FLOAT_EQ(t.enemyBulletsKillEnemies.duration, 3.0f);
  EXPECT_FLOAT_EQ(t.enemyBulletsKillEnemies.damage, 12.0f);
  // The tint has six hex digits and no alpha, so alpha comes out as 1. The pairs 00, ff and 80 are
  // 0, 255 and 128, each divided by 255.
  EXPECT_EQ(t.enemyBulletsKillEnemies.tint, (Color{0, 1, 128 / 255.0f, 1}));
}

TEST(Tuning, SettingsWithACodeDefaultMayBeLeftOut) {
  json data = ValidTuning();
  data["levelLoader"].erase("transitionTime");
  data["playerController"].erase("invincibilityTransparency");
  data["adMediationManager"].erase("isTesting");
  data["rankupSystem"].erase("startDelay");
  // Replaces the whole section, so duration, damage and tint all go at once. The sprite has to
  // stay, since it has no default and its absence is refused.
  data["enemyBulletsKillEnemies"] = {{"sprite", "turned"}};
  Tuning t = Load(data);
  EXPECT_FLOAT_EQ(t.enemyBulletsKillEnemies.duration, 5.0f);
  EXPECT_FLOAT_EQ(t.enemyBulletsKillEnemies.damage, 30.0f);
  EXPECT_FALSE(t.adMediationManager.isTesting);
  EXPECT_FLOAT_EQ(t.rankupSystem.startDelay, 1.0f);
  EXPECT_FLOAT_EQ(t.levelLoader.transitionTime, 1.0f);
  EXPECT_FLOAT_EQ(t.playerController.invincibilityTransparency, 0.35f);
}

// Each row breaks one setting of an otherwise valid document and gives the whole expected message:
// file, JSON pointer, rule and the value found. Rewording a message in the loader means updating
// its row here.
TEST(Tuning, RefusesBadSettingsByName) {
  struct Case {
    const char* pointer;
    json value;  // null removes the field
    const char* message;
  };
  // The rows pin down limits and types. Zero is refused for PopupTime, which must be above 0,
  // while transitionTime would accept it. The string "1" does not pass for a number, nor 1 for
  // true, nor 1.5 for a whole number. The misspelled transitionTme is added beside the valid
  // transitionTime, so the unknown name is the only thing wrong.
  const Case cases[] = {
      {"/levelLoader/transitionTime", -1,
       "data/tuning.json: /levelLoader/transitionTime: expected a number >= 0, found -1"},
      {"/levelLoader/transitionTime", "1",
       "data/tuning.json: /levelLoader/transitionTime: expected a number >= 0, found \"1\""},
      {"/playerController/invincibilityTransparency", 1.5,
       "data/tuning.json: /playerController/invincibilityTransparency: expected a number from 0 "
       "to 1, found 1.5"},
      {"/playerShip/sprite", nullptr,
       "data/tuning.json: /playerShip/sprite: missing, expected a non-empty string"},
      {"/camera/orthographicSize", 0,
       "data/tuning.json: /camera/orthographicSize: expected a number from 0.5 to 100, found 0"},
      {"/camera", nullptr, "data/tuning.json: /camera: missing, expected an object"},
      {"/adMediationManager/adMinTimeDelay", nullptr,
       "data/tuning.json: /adMediationManager/adMinTimeDelay: missing, expected a number >= 0"},
      {"/adMediationManager/isTesting", 1,
       "data/tuning.json: /adMediationManager/isTesting: expected true or false, found 1"},
      {"/rankupSystem/startDelay", -0.5,
       "data/tuning.json: /rankupSystem/startDelay: expected a number >= 0, found -0.5"},
      {"/extraLifePopup/PopupTime", 0,
       "data/tuning.json: /extraLifePopup/PopupTime: expected a number > 0, found 0"},
      {"/powerupsManager/powerup2Amount", nullptr,
       "data/tuning.json: /powerupsManager/powerup2Amount: missing, expected a whole number from "
       "-1 to 999"},
      {"/powerupsManager/powerup1Amount", -2,
       "data/tuning.json: /powerupsManager/powerup1Amount: expected a whole number from -1 to "
       "999, found -2"},
      {"/powerupsManager/powerup3Amount", 1.5,
       "data/tuning.json: /powerupsManager/powerup3Amount: expected a whole number from -1 to "
       "999, found 1.5"},
      {"/powerupsManager", nullptr,
       "data/tuning.json: /powerupsManager: missing, expected an object"},
      {"/enemyBulletsKillEnemies/duration", 0,
       "data/tuning.json: /enemyBulletsKillEnemies/duration: expected a number from 0.1 to 60, "
       "found 0"},
      {"/enemyBulletsKillEnemies/damage", -3,
       "data/tuning.json: /enemyBulletsKillEnemies/damage: expected a number > 0, found -3"},
      {"/enemyBulletsKillEnemies/tint", "green",
       "data/tuning.json: /enemyBulletsKillEnemies/tint: expected a colour \"#RRGGBB\" or "
       "\"#RRGGBBAA\", found \"green\""},
      {"/enemyBulletsKillEnemies/sprite", nullptr,
       "data/tuning.json: /enemyBulletsKillEnemies/sprite: missing, expected a non-empty string"},
      {"/levelLoader/transitionTme", 1,
       "data/tuning.json: /levelLoader/transitionTme: unknown field, expected one of "
       "transitionTime"},
  };
  for (const Case& c : cases) {
    // A fresh copy for each row keeps one row's damage out of the next.
    json data = ValidTuning();
    json::json_pointer ptr(c.pointer);
    if (c.value.is_null()) {
      // A field is erased through its parent. For "/camera" the parent is the document root, so
      // the whole section goes; for "/playerShip/sprite" only the sprite does.
      data[ptr.parent_pointer()].erase(ptr.back());
    } else {
      data[ptr] = c.value;
    }
    EXPECT_EQ(ErrorOf(data), c.message) << c.pointer;
  }
}

}  // namespace
}  // namespace sv
