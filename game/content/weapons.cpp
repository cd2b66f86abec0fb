#include "game/content/weapons.h"

namespace sv {

namespace {

PlayerBulletKind ReadBullet(const JsonReader& entry) {
  entry.ExpectOnlyFields({"sprite", "maxSpeed", "Damage", "colliderSize"});
  PlayerBulletKind kind;
  kind.sprite = entry.RequireString("sprite");
  kind.maxSpeed = entry.RequireFloat("maxSpeed", NumberLimits::Positive());
  kind.Damage = entry.RequireFloat("Damage", NumberLimits::AtLeast(0));
  kind.colliderSize = entry.RequireVec2("colliderSize", NumberLimits::Positive());
  return kind;
}

FirePattern ReadPattern(const JsonReader& entry, int level, int bulletKinds) {
  entry.ExpectOnlyFields({"level", "bullet", "k", "delayDivisor"});
  JsonReader levelField = entry.Field("level");
  if (levelField.AsInt(IntRange::AtLeast(1)) != level) {
    levelField.FailExpected(std::to_string(level) + " (levels count up from 1, one row each)");
  }
  FirePattern pattern;
  pattern.bullet = entry.RequireInt("bullet", IntRange::Between(1, bulletKinds));
  for (const JsonReader& k : entry.RequireArray("k", 1)) pattern.k.push_back(k.AsFloat({}));
  pattern.delayDivisor = entry.RequireFloat("delayDivisor", NumberLimits::Positive());
  return pattern;
}

}  // namespace

Weapons LoadWeapons(const JsonDocument& document) {
  JsonReader root = document.Root();
  root.ExpectOnlyFields({"bulletOffset", "bullets", "firePatterns"});
  Weapons weapons;
  weapons.bulletOffset = root.RequireVec2("bulletOffset");
  // The gun has three bullet templates, weakest to strongest.
  JsonReader bullets = root.Field("bullets");
  std::vector<JsonReader> kinds = bullets.AsArray();
  if (kinds.size() != 3) bullets.FailExpected("an array of 3 bullet kinds, weakest first");
  for (const JsonReader& entry : kinds) weapons.bullets.push_back(ReadBullet(entry));
  std::vector<JsonReader> rows = root.RequireArray("firePatterns", 1);
  int kindCount = static_cast<int>(weapons.bullets.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    weapons.firePatterns.push_back(ReadPattern(rows[i], static_cast<int>(i) + 1, kindCount));
  }
  return weapons;
}

Weapons LoadWeapons(const ContentDir& dir) {
  return LoadWeapons(dir.Load(kWeaponsFile));
}

}  // namespace sv
