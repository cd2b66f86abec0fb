/*
 * Builds a Tuning from a JSON document, with one reader function per section, each naming the
 * fields it accepts before it reads them. The text and directory overloads of LoadTuning only
 * obtain a document and pass it to the main one. The camera has to be read before the player ship,
 * whose start position is bounded by the camera's size. The sprite catalogue, which may be null,
 * goes to the readers that hold sprite names.
 */
#include "game/content/tuning.h"

#include <cmath>
#include <sstream>

#include "game/content/backdrop_settings.h"
#include "game/content/sprite_field.h"

namespace sv {

namespace {

LevelLoaderTuning ReadLevelLoader(const JsonReader& section) {
  // Because the field is optional, this check is what catches a misspelt name; otherwise the
  // default would quietly take its place.
  section.ExpectOnlyFields({"transitionTime"});
  LevelLoaderTuning t;
  // The struct's own initialiser is passed as the fallback, so the default is written in tuning.h
  // alone.
  t.transitionTime =
      section.OptionalFloat("transitionTime", t.transitionTime, NumberLimits::AtLeast(0));
  return t;
}

PlayerControllerTuning ReadPlayerController(const JsonReader& section) {
  section.ExpectOnlyFields({"invincibilityTransparency"});
  PlayerControllerTuning t;
  t.invincibilityTransparency = section.OptionalFloat(
      "invincibilityTransparency", t.invincibilityTransparency, NumberLimits::Between(0, 1));
  return t;
}

// A stream drops trailing zeros, so a limit of 10 reads "10" in the error text, where
// std::to_string would give "10.000000".
std::string Format(float value) {
  std::ostringstream out;
  out << value;
  return out.str();
}

// The reference screen is 1920x1080: the visible area is 16/9 times as wide as it is high.
constexpr float kReferenceAspect = 16.0f / 9.0f;

// The camera must already be filled in: with its initial size of 0 both limits would be 0 and only
// the origin would pass.
PlayerShipTuning ReadPlayerShip(const JsonReader& section, const CameraTuning& camera,
                                const SpriteCatalogue* sprites) {
  section.ExpectOnlyFields({"sprite", "startPosition", "engineFlameSprite"});
  PlayerShipTuning t;
  t.sprite = ReadSpriteName(section.Field("sprite"), sprites);
  // A start far off the playfield leaves the ship out of sight and out of reach of the finger.
  const float halfHeight = 2 * camera.orthographicSize;
  // With an orthographicSize of 5, halfHeight is 10 and halfWidth about 17.78, so x = 15 passes
  // and y = 12 fails. The camera's minAspect plays no part in this.
  const float halfWidth = halfHeight * kReferenceAspect;
  const JsonReader start = section.Field("startPosition");
  t.startPosition = start.AsVec2();
  if (std::fabs(t.startPosition.x) > halfWidth || std::fabs(t.startPosition.y) > halfHeight) {
    start.FailExpected("a position with |x| <= " + Format(halfWidth) +
                       " and |y| <= " + Format(halfHeight) + " (twice the visible area)");
  }
  t.engineFlameSprite = ReadSpriteName(section.Field("engineFlameSprite"), sprites);
  return t;
}

CameraTuning ReadCamera(const JsonReader& section) {
  section.ExpectOnlyFields({"orthographicSize", "minAspect"});
  CameraTuning t;
  // The struct's initial 0 lies below these limits and is no usable size, so the file has to give
  // one.
  t.orthographicSize = section.RequireFloat("orthographicSize", NumberLimits::Between(0.5f, 100));
  t.minAspect = section.OptionalFloat("minAspect", t.minAspect, NumberLimits::Between(0.25f, 4));
  return t;
}

AdMediationManagerTuning ReadAdMediationManager(const JsonReader& section) {
  section.ExpectOnlyFields({"isTesting", "adMinTimeDelay"});
  AdMediationManagerTuning t;
  // Left out, this stays false, so a file has to ask for the test videos.
  t.isTesting = section.OptionalBool("isTesting", t.isTesting);
  t.adMinTimeDelay = section.RequireFloat("adMinTimeDelay", NumberLimits::AtLeast(0));
  return t;
}

ExtraLifePopupTuning ReadExtraLifePopup(const JsonReader& section) {
  section.ExpectOnlyFields({"PopupTime"});
  ExtraLifePopupTuning t;
  // Zero is refused here, unlike the delays that take AtLeast(0): an offer needs some time on
  // screen.
  t.PopupTime = section.RequireFloat("PopupTime", NumberLimits::Positive());
  return t;
}

RankupSystemTuning ReadRankupSystem(const JsonReader& section) {
  section.ExpectOnlyFields({"startDelay"});
  RankupSystemTuning t;
  t.startDelay = section.OptionalFloat("startDelay", t.startDelay, NumberLimits::AtLeast(0));
  return t;
}

// Once the section exists its three fields are required. The struct's defaults count only when
// LoadTuning finds no section at all.
ItemSpawningTuning ReadItemSpawning(const JsonReader& section) {
  section.ExpectOnlyFields({"minSpawnDelay", "maxSpawnDelay", "pickupSpeed"});
  ItemSpawningTuning t;
  // This reader is kept so that the comparison below, possible only once both delays are known,
  // can blame minSpawnDelay.
  JsonReader low = section.Field("minSpawnDelay");
  t.minSpawnDelay = low.AsFloat(NumberLimits::Between(0.5f, 600));
  t.maxSpawnDelay = section.RequireFloat("maxSpawnDelay", NumberLimits::Between(0.5f, 600));
  // Equal delays pass: 8 and 8 are accepted, while a minimum of 9 with a maximum of 8 fails.
  if (t.maxSpawnDelay < t.minSpawnDelay) low.FailExpected("a delay no longer than maxSpawnDelay");
  t.pickupSpeed = section.RequireFloat("pickupSpeed", NumberLimits::Between(0.1f, 100));
  return t;
}

// Of the negative counts only -1 is accepted. A count of 0 is different: the slot is enabled but
// starts the run without charges.
PowerupsManagerTuning ReadPowerupsManager(const JsonReader& section) {
  section.ExpectOnlyFields({"powerup1Amount", "powerup2Amount", "powerup3Amount"});
  // Below zero disables a slot; the label has room for three digits.
  constexpr IntRange kCharges = IntRange::Between(-1, 999);
  PowerupsManagerTuning t;
  t.powerup1Amount = section.RequireInt("powerup1Amount", kCharges);
  t.powerup2Amount = section.RequireInt("powerup2Amount", kCharges);
  t.powerup3Amount = section.RequireInt("powerup3Amount", kCharges);
  return t;
}

EnemyBulletsKillEnemiesTuning ReadEnemyBulletsKillEnemies(const JsonReader& section,
                                                          const SpriteCatalogue* sprites) {
  section.ExpectOnlyFields({"duration", "damage", "tint", "sprite"});
  EnemyBulletsKillEnemiesTuning t;
  t.duration = section.OptionalFloat("duration", t.duration, NumberLimits::Between(0.1f, 60));
  t.damage = section.OptionalFloat("damage", t.damage, NumberLimits::Positive());
  // ReadHexColor is given no fallback, so presence is tested first; without the field the struct's
  // colour stays.
  if (section.Field("tint").IsPresent()) t.tint = ReadHexColor(section.Field("tint"));
  t.sprite = ReadSpriteName(section.Field("sprite"), sprites);
  return t;
}

}  // namespace

Tuning LoadTuning(const JsonDocument& document, const SpriteCatalogue* sprites) {
  JsonReader root = document.Root();
  // A new section has to be added to this list as well as read below, or files that contain it are
  // refused.
  root.ExpectOnlyFields({"levelLoader", "playerController", "playerShip", "camera",
                         "adMediationManager", "extraLifePopup", "rankupSystem", "itemSpawning",
                         "powerupsManager", "enemyBulletsKillEnemies"});
  Tuning tuning;
  tuning.levelLoader = ReadLevelLoader(root.RequireObject("levelLoader"));
  tuning.playerController = ReadPlayerController(root.RequireObject("playerController"));
  tuning.camera = ReadCamera(root.RequireObject("camera"));
  tuning.playerShip = ReadPlayerShip(root.RequireObject("playerShip"), tuning.camera, sprites);
  tuning.adMediationManager = ReadAdMediationManager(root.RequireObject("adMediationManager"));
  tuning.extraLifePopup = ReadExtraLifePopup(root.RequireObject("extraLifePopup"));
  tuning.rankupSystem = ReadRankupSystem(root.RequireObject("rankupSystem"));
  // Older tuning files have no pickup section: the code defaults serve.
  if (root.Field("itemSpawning").IsPresent())
    tuning.itemSpawning = ReadItemSpawning(root.RequireObject("itemSpawning"));
  tuning.powerupsManager = ReadPowerupsManager(root.RequireObject("powerupsManager"));
  tuning.enemyBulletsKillEnemies =
      ReadEnemyBulletsKillEnemies(root.RequireObject("enemyBulletsKillEnemies"), sprites);
  return tuning;
}

Tuning LoadTuning(std::string_view text, const std::string& fileName,
                  const SpriteCatalogue* sprites) {
  // The parsed document is a temporary that lasts until the inner call returns, which is enough
  // because Tuning holds plain values and no readers.
  return LoadTuning(JsonDocument::Parse(fileName, text), sprites);
}

Tuning LoadTuning(const ContentDir& dir, const SpriteCatalogue* sprites) {
  return LoadTuning(dir.Load(kTuningFile), sprites);
}

}  // namespace sv
