/*
 * Reads the player's guns from a JSON document: the muzzle offset, the bullet kinds, then the fire
 * patterns. The kinds must come before the patterns, because ReadPattern checks each bullet index
 * against the number of kinds read. The text and directory overloads only obtain the document and
 * pass it on.
 */
#include "game/content/weapons.h"

#include "game/content/content_limits.h"
#include "game/content/sprite_field.h"

namespace sv {

namespace {

PlayerBulletKind ReadBullet(const JsonReader& entry, const SpriteCatalogue* sprites) {
  entry.ExpectOnlyFields({"sprite", "maxSpeed", "Damage", "colliderSize"});
  PlayerBulletKind kind;
  kind.sprite = ReadSpriteName(entry.Field("sprite"), sprites);
  kind.maxSpeed = entry.RequireFloat("maxSpeed", NumberLimits::Between(0.01f, kMaxSpeed));
  kind.Damage = entry.RequireFloat("Damage", NumberLimits::AtLeast(0));
  kind.colliderSize = entry.RequireVec2("colliderSize", NumberLimits::Between(0.01f, kMaxSize));
  return kind;
}

FirePattern ReadPattern(const JsonReader& entry, int level, int bulletKinds) {
  entry.ExpectOnlyFields({"level", "bullet", "k", "delayDivisor"});
  JsonReader levelField = entry.Field("level");
  // The level is checked but not stored, since a pattern's position in the list is its level. Rows
  // numbered 1, 3 fail at the second, where 2 is expected; accepted, that row would serve the
  // wrong level.
  if (levelField.AsInt(IntRange::AtLeast(1)) != level) {
    levelField.FailExpected(std::to_string(level) + " (levels count up from 1, one row each)");
  }
  FirePattern pattern;
  // The index stays 1-based, so bullet 3 means weapons.bullets[2].
  pattern.bullet = entry.RequireInt("bullet", IntRange::Between(1, bulletKinds));
  JsonReader shot = entry.Field("k");
  std::vector<JsonReader> bullets = shot.AsArray(1);
  if (bullets.size() > static_cast<std::size_t>(kMaxBulletsPerShot))
    shot.FailExpected("at most " + std::to_string(kMaxBulletsPerShot) + " bullets in one shot");
  for (const JsonReader& k : bullets)
    pattern.k.push_back(k.AsFloat(NumberLimits::Between(-100, 100)));
  // As a divisor this must not be zero. A value of 2 turns a fire delay of 0.5 into 0.25.
  pattern.delayDivisor = entry.RequireFloat("delayDivisor", NumberLimits::Positive());
  return pattern;
}

}  // namespace

Weapons LoadWeapons(const JsonDocument& document, const SpriteCatalogue* sprites) {
  JsonReader root = document.Root();
  root.ExpectOnlyFields({"bulletOffset", "bullets", "firePatterns"});
  Weapons weapons;
  weapons.bulletOffset =
      root.RequireVec2("bulletOffset", NumberLimits::Between(-kMaxSize, kMaxSize));
  // The gun has three bullet templates, weakest to strongest.
  JsonReader bullets = root.Field("bullets");
  std::vector<JsonReader> kinds = bullets.AsArray();
  // The count is checked before the entries are read, so a wrong count is reported ahead of a
  // fault inside one.
  if (kinds.size() != 3) bullets.FailExpected("an array of 3 bullet kinds, weakest first");
  for (const JsonReader& entry : kinds) weapons.bullets.push_back(ReadBullet(entry, sprites));
  std::vector<JsonReader> rows = root.RequireArray("firePatterns", 1);
  int kindCount = static_cast<int>(weapons.bullets.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    weapons.firePatterns.push_back(ReadPattern(rows[i], static_cast<int>(i) + 1, kindCount));
  }
  return weapons;
}

Weapons LoadWeapons(std::string_view text, const std::string& fileName,
                    const SpriteCatalogue* sprites) {
  return LoadWeapons(JsonDocument::Parse(fileName, text), sprites);
}

Weapons LoadWeapons(const ContentDir& dir, const SpriteCatalogue* sprites) {
  return LoadWeapons(dir.Load(kWeaponsFile), sprites);
}

}  // namespace sv
