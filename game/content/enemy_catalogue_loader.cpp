/*
 * Turns the JSON of the enemy file and the drops file into an EnemyCatalogue and a DropsSettings.
 * The overloads that take text or a folder only fetch a JsonDocument and pass it to the overload
 * that does the work. That one hands single entries to small readers, which reject unknown fields
 * and range-check values while filling one struct. Bullets and explosions are read before the
 * enemies, and the enemies before the spawner, because the later parts refer to the earlier ones
 * by name. A fault ends the load with an exception, so a caller never receives a half-filled
 * result.
 */
#include "game/content/enemy_catalogue_loader.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <set>
#include <span>
#include <string>

#include "engine/data/unique_names.h"
#include "game/content/content_limits.h"
#include "game/content/sprite_field.h"

namespace sv {
namespace {

constexpr std::array<EnumName<enEnemyType>, 3> kEnemyTypeNames{{
    {"Astroid", enEnemyType::Astroid},
    {"Orb", enEnemyType::Orb},
    {"Ship", enEnemyType::Ship},
}};

// Zero is allowed here because burst particles may stand still; enemies and bullets have to move
// and use kPositiveSpeed instead.
constexpr NumberLimits kSpeed = NumberLimits::Between(0, kMaxSpeed);
constexpr NumberLimits kPositiveSpeed = NumberLimits::Between(0.001f, kMaxSpeed);
// The small lower bound keeps out zero and negative sizes, which would give a collider or particle
// no extent.
constexpr NumberLimits kSize = NumberLimits::Between(0.001f, kMaxSize);
// Offsets are signed, since a collider or muzzle may lie on either side of the enemy's origin.
constexpr NumberLimits kOffset = NumberLimits::Between(-kMaxSize, kMaxSize);

// Optional sprites go through here too, but their callers test IsPresent first, so an absent
// glowSprite is not treated as a bad name.
std::string RequireSprite(const JsonReader& entry, std::string_view key,
                          const SpriteCatalogue* sprites) {
  return ReadSpriteName(entry.Field(key), sprites);
}

// "#rrggbb" or "#rrggbbaa".
Color ReadColor(const JsonReader& field) {
  std::string text = field.AsString();
  // Alpha starts at 255 so that the six-digit form, which never writes it, comes out opaque.
  unsigned r = 0, g = 0, b = 0, a = 255;
  int used = 0;
  // Only hexadecimal digits after the '#' (the text is not empty): sscanf alone would also
  // take spaces and signs, and "#-1-1-1" would give channels far above 1.
  bool digits = std::all_of(text.begin() + 1, text.end(), [](char c) {
    return std::isxdigit(static_cast<unsigned char>(c)) != 0;
  });
  bool ok = false;
  // The length picks the format, and sscanf then checks the leading '#'. %n does not count towards
  // the return value, so three channels give 3, while `used` shows that the whole text was
  // consumed. "#ff8000" gives r=255, g=128, b=0 and used=7; "1234567" passes the digit test but
  // fails on the '#'.
  if (digits && text.size() == 7) {
    ok = std::sscanf(text.c_str(), "#%2x%2x%2x%n", &r, &g, &b, &used) == 3 && used == 7;
  } else if (digits && text.size() == 9) {
    ok = std::sscanf(text.c_str(), "#%2x%2x%2x%2x%n", &r, &g, &b, &a, &used) == 4 && used == 9;
  }
  if (!ok) field.FailExpected("a colour \"#rrggbb\" or \"#rrggbbaa\"");
  // Maps 0..255 to 0..1, so 255 becomes exactly 1 and 128 about 0.502.
  return {r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
}

// [min, max] with min <= max, both in `range`.
ValueSpan ReadSpan(const JsonReader& field, NumberLimits range) {
  // Each number is checked against the range first, then the order of the two. Equal ends pass, so
  // [2, 2] is the way to write a fixed value.
  Vec2 v = field.AsVec2(range);
  if (v.x > v.y) field.FailExpected("[min, max] with min <= max");
  return {v.x, v.y};
}

// Builds a circle or a box depending on which of the two size fields is there. The offset is
// optional and keeps the ColliderShape default when left out.
ColliderShape ReadCollider(const JsonReader& field) {
  // The result is dropped: the call is made for its type check, before fields are looked up by
  // name.
  field.AsObject();
  ColliderShape shape;
  JsonReader radius = field.Field("radius");
  JsonReader size = field.Field("size");
  // The two flags are equal when both fields are there or when neither is, so this one test
  // rejects an ambiguous collider as well as one without a shape.
  if (radius.IsPresent() == size.IsPresent())
    field.FailExpected("an object with either \"radius\" (a circle) or \"size\" (a box)");
  field.ExpectOnlyFields({"radius", "size", "offset"});
  if (radius.IsPresent()) {
    shape.kind = ColliderShape::Kind::Circle;
    shape.radius = radius.AsFloat(kSize);
  } else {
    shape.kind = ColliderShape::Kind::Box;
    shape.size = size.AsVec2(kSize);
  }
  if (field.Field("offset").IsPresent()) shape.offset = field.RequireVec2("offset", kOffset);
  return shape;
}

// `entries` must run parallel to `list`, entry i being the JSON that list[i] was read from. The
// names are taken from the JSON rather than from T, so a duplicate is reported at the field that
// repeats it.
template <class T>
void CheckUnique(const std::vector<T>& list, const std::vector<JsonReader>& entries,
                 const char* kind) {
  UniqueNames names(kind);
  for (size_t i = 0; i < list.size(); ++i) names.Take(entries[i].Field("name"));
}

// Fills one bullet kind; its name is what an enemy's "bullet" field refers to. glowStrength is
// range-checked and stored even when there is no glowSprite.
EnemyBulletKind ReadBullet(const JsonReader& entry, const SpriteCatalogue* sprites) {
  entry.ExpectOnlyFields(
      {"name", "sprite", "sortingOrder", "maxSpeed", "radius", "glowSprite", "glowStrength"});
  EnemyBulletKind b;
  b.name = entry.RequireString("name");
  b.sprite = RequireSprite(entry, "sprite", sprites);
  b.sortingOrder = entry.OptionalInt("sortingOrder", 0, IntRange::Any());
  b.maxSpeed = entry.RequireFloat("maxSpeed", kPositiveSpeed);
  b.radius = entry.RequireFloat("radius", kSize);
  if (entry.Field("glowSprite").IsPresent())
    b.glowSprite = RequireSprite(entry, "glowSprite", sprites);
  b.glowStrength = entry.OptionalFloat("glowStrength", 1, NumberLimits::Between(0, 1));
  return b;
}

// Reads one particle burst of an explosion. Ranges are written as [min, max] pairs; rotation and
// angularVelocity may be left out and then keep the BurstSettings defaults.
BurstSettings ReadBurst(const JsonReader& entry, const SpriteCatalogue* sprites) {
  entry.ExpectOnlyFields({"sprite", "additive", "count", "speed", "lifetime", "size", "rotation",
                          "angularVelocity", "startColor", "endColor", "endSize", "drag", "radius",
                          "sortingOrder"});
  BurstSettings p;
  p.sprite = RequireSprite(entry, "sprite", sprites);
  p.additive = entry.OptionalBool("additive", false);
  JsonReader count = entry.Field("count");
  // The pair arrives as floats, so whole numbers have to be checked by hand. The range check comes
  // first and keeps the casts to int within bounds. [2.5, 4] fails because 2.5 differs from 2, [5,
  // 3] fails on order, and [3, 3] always means three particles.
  Vec2 c = count.AsVec2(NumberLimits::Between(0, kMaxParticlesPerBurst));
  if (c.x > c.y || c.x != static_cast<int>(c.x) || c.y != static_cast<int>(c.y))
    count.FailExpected("[min, max] whole numbers with min <= max");
  p.minCount = static_cast<int>(c.x);
  p.maxCount = static_cast<int>(c.y);
  p.speed = ReadSpan(entry.Field("speed"), kSpeed);
  // A particle that lives for minutes would pile up burst after burst.
  p.lifetime = ReadSpan(entry.Field("lifetime"), NumberLimits::Between(0.001f, 60));
  p.size = ReadSpan(entry.Field("size"), kSize);
  // Angles and spins have no limits, as negative values simply turn the other way; only min <= max
  // is enforced.
  if (entry.Field("rotation").IsPresent())
    p.rotation = ReadSpan(entry.Field("rotation"), NumberLimits::Any());
  if (entry.Field("angularVelocity").IsPresent())
    p.angularVelocity = ReadSpan(entry.Field("angularVelocity"), NumberLimits::Any());
  p.startColor = ReadColor(entry.Field("startColor"));
  p.endColor = ReadColor(entry.Field("endColor"));
  p.endSize = entry.OptionalFloat("endSize", 1, NumberLimits::Between(0, kMaxSize));
  p.drag = entry.OptionalFloat("drag", 0, NumberLimits::Between(0, 1000));
  p.radius = entry.OptionalFloat("radius", 0, NumberLimits::Between(0, kMaxSize));
  p.sortingOrder = entry.OptionalInt("sortingOrder", 0, IntRange::Any());
  return p;
}

// An explosion needs at least one burst. Enemies refer to it by name, both as their own explosion
// and in their item drops.
ExplosionKind ReadExplosion(const JsonReader& entry, const SpriteCatalogue* sprites) {
  entry.ExpectOnlyFields({"name", "CountdownTimer", "bursts"});
  ExplosionKind e;
  e.name = entry.RequireString("name");
  e.CountdownTimer = entry.RequireInt("CountdownTimer", IntRange::AtLeast(0));
  for (const JsonReader& burst : entry.RequireArray("bursts", 1))
    e.bursts.push_back(ReadBurst(burst, sprites));
  return e;
}

// Reads one enemy without resolving the names it holds: the bullet, explosion and drops are stored
// as plain strings, and LoadEnemyCatalogue looks them up once the lists are complete. Which firing
// fields are needed depends on EnemyType, so the type is read before them.
EnemyKind ReadEnemy(const JsonReader& entry, const SpriteCatalogue* sprites) {
  entry.ExpectOnlyFields({"name", "EnemyType", "sprite", "sortingOrder", "collider", "speed",
                          "Spinable", "rotSpeed", "maxHealth", "coinsNum", "expNum", "itemDrops",
                          "explosion", "bullet", "BulletOffset", "fireDelay", "startFireDelay"});
  EnemyKind e;
  e.name = entry.RequireString("name");
  e.EnemyType = entry.RequireEnum("EnemyType", std::span(kEnemyTypeNames));
  e.sprite = RequireSprite(entry, "sprite", sprites);
  e.sortingOrder = entry.OptionalInt("sortingOrder", 0, IntRange::Any());
  e.collider = ReadCollider(entry.Field("collider"));
  // A negative speed would carry the enemy rightwards, never to leave the screen.
  ValueSpan speed = ReadSpan(entry.Field("speed"), kPositiveSpeed);
  e.minSpeed = speed.min;
  e.maxSpeed = speed.max;
  e.Spinable = entry.OptionalBool("Spinable", false);
  // Without rotSpeed both ends keep their EnemyKind defaults. Negative values are accepted, for
  // turning the other way.
  if (entry.Field("rotSpeed").IsPresent()) {
    ValueSpan rot = ReadSpan(entry.Field("rotSpeed"), NumberLimits::Any());
    e.minRotSpeed = rot.min;
    e.maxRotSpeed = rot.max;
  }
  e.maxHealth = entry.RequireFloat("maxHealth", NumberLimits::Positive());
  // Zero is a valid count for an enemy that leaves no orbs; the upper limit bounds how many one
  // kill can release.
  e.coinsNum = entry.RequireInt("coinsNum", IntRange::Between(0, kMaxOrbsPerKill));
  e.expNum = entry.RequireInt("expNum", IntRange::Between(0, kMaxOrbsPerKill));
  if (entry.Field("itemDrops").IsPresent()) {
    for (const JsonReader& drop : entry.RequireArray("itemDrops"))
      e.itemDrops.push_back(drop.AsString());
  }
  e.explosion = entry.RequireString("explosion");
  JsonReader bullet = entry.Field("bullet");
  // An asteroid keeps an empty bullet name, which the later lookup takes as "does not fire". Orbs
  // and ships must give the bullet, its offset and both delays.
  if (e.EnemyType == enEnemyType::Astroid) {
    if (bullet.IsPresent()) bullet.Fail("an asteroid fires nothing; leave \"bullet\" out");
  } else {
    e.bullet = bullet.AsString();
    e.BulletOffset = entry.RequireVec2("BulletOffset", kOffset);
    // A delay of 0 would fire every frame.
    e.fireDelay = entry.RequireFloat("fireDelay", NumberLimits::Positive());
    // Unlike fireDelay this may be 0, as it does not repeat: the enemy may then shoot at once.
    e.startFireDelay = entry.RequireFloat("startFireDelay", NumberLimits::AtLeast(0));
  }
  return e;
}

}  // namespace

// Reads the lists in order of dependence, then checks the names that link them. The JSON readers
// are kept beside the finished structs so that a bad link is reported at its own field.
EnemyCatalogue LoadEnemyCatalogue(const JsonDocument& document, const SpriteCatalogue* sprites) {
  JsonReader root = document.Root();
  root.ExpectOnlyFields({"spawner", "enemies", "bullets", "explosions"});
  EnemyCatalogue c;

  std::vector<JsonReader> bullets = root.RequireArray("bullets");
  for (const JsonReader& b : bullets) c.bullets.push_back(ReadBullet(b, sprites));
  CheckUnique(c.bullets, bullets, "bullet");

  std::vector<JsonReader> explosions = root.RequireArray("explosions", 1);
  for (const JsonReader& e : explosions) c.explosions.push_back(ReadExplosion(e, sprites));
  CheckUnique(c.explosions, explosions, "explosion");

  std::vector<JsonReader> enemies = root.RequireArray("enemies", 1);
  for (const JsonReader& e : enemies) c.enemies.push_back(ReadEnemy(e, sprites));
  CheckUnique(c.enemies, enemies, "enemy");
  // c.enemies and `enemies` have the same order and length, so index i joins an enemy to its JSON
  // entry.
  for (size_t i = 0; i < c.enemies.size(); ++i) {
    const EnemyKind& e = c.enemies[i];
    if (!c.FindExplosion(e.explosion))
      enemies[i].Field("explosion").FailExpected("the name of an entry of /explosions");
    // An empty name belongs to an asteroid, which has no bullet to find.
    if (!e.bullet.empty() && !c.FindBullet(e.bullet))
      enemies[i].Field("bullet").FailExpected("the name of an entry of /bullets");
    // The array is fetched again only to point a failure at the exact element. "itemDrops" may be
    // absent, so it is not asked for when no drop was read.
    std::vector<JsonReader> drops =
        e.itemDrops.empty() ? std::vector<JsonReader>{} : enemies[i].RequireArray("itemDrops");
    for (size_t d = 0; d < e.itemDrops.size(); ++d) {
      // Item drops are looked up among the explosions; there is no separate list of items.
      if (!c.FindExplosion(e.itemDrops[d]))
        drops[d].FailExpected("the name of an entry of /explosions");
    }
  }

  JsonReader spawner = root.RequireObject("spawner");
  spawner.ExpectOnlyFields({"maxSpawnRateInSeconds", "SpawnRateIncreaseMultiplier", "Enemies"});
  c.spawner.maxSpawnRateInSeconds =
      spawner.OptionalFloat("maxSpawnRateInSeconds", 3, NumberLimits::AtLeast(0));
  c.spawner.SpawnRateIncreaseMultiplier =
      spawner.OptionalFloat("SpawnRateIncreaseMultiplier", 0.1f, NumberLimits::AtLeast(0));
  // The spawner draws from this list without a guard: it must not be empty.
  for (const JsonReader& name : spawner.RequireArray("Enemies", 1)) {
    // Each name must match an enemy read above. Repeats are not rejected: a name listed twice is
    // stored twice.
    std::string n = name.AsString();
    if (!c.FindEnemy(n)) name.FailExpected("the name of an entry of /enemies");
    c.spawner.Enemies.push_back(n);
  }
  return c;
}

// fileName goes to the parser with the text, so that errors can name their source.
EnemyCatalogue LoadEnemyCatalogue(std::string_view text, const std::string& fileName,
                                  const SpriteCatalogue* sprites) {
  return LoadEnemyCatalogue(JsonDocument::Parse(fileName, text), sprites);
}

EnemyCatalogue LoadEnemyCatalogue(const ContentDir& dir, const SpriteCatalogue* sprites) {
  return LoadEnemyCatalogue(dir.Load(kEnemiesFile), sprites);
}

namespace {
// Both orb kinds go through this reader and so share the same fields, limits and defaults.
DropOrbKind ReadOrb(const JsonReader& entry, const SpriteCatalogue* sprites) {
  entry.ExpectOnlyFields(
      {"sprite", "sortingOrder", "radius", "WaitTime", "minItemForce", "maxItemForce"});
  DropOrbKind o;
  o.sprite = RequireSprite(entry, "sprite", sprites);
  o.sortingOrder = entry.OptionalInt("sortingOrder", 0, IntRange::Any());
  o.radius = entry.RequireFloat("radius", kSize);
  o.WaitTime = entry.OptionalFloat("WaitTime", 1, NumberLimits::AtLeast(0));
  o.minItemForce = entry.OptionalFloat("minItemForce", 1, NumberLimits::Between(0, 1000));
  JsonReader max = entry.Field("maxItemForce");
  o.maxItemForce = entry.OptionalFloat("maxItemForce", 10, NumberLimits::Between(0, 1000));
  // The comparison runs after defaults are filled in. A minItemForce of 12 with no maxItemForce
  // fails, because the default maximum of 10 is below 12.
  if (o.maxItemForce < o.minItemForce) max.FailExpected("a number >= minItemForce");
  return o;
}
}  // namespace

// Both orbs and the experience object must be present, though the two experience numbers have
// defaults.
DropsSettings LoadDropsSettings(const JsonDocument& document, const SpriteCatalogue* sprites) {
  JsonReader root = document.Root();
  root.ExpectOnlyFields({"coinOrb", "expOrb", "experience"});
  DropsSettings d;
  d.coinOrb = ReadOrb(root.RequireObject("coinOrb"), sprites);
  d.expOrb = ReadOrb(root.RequireObject("expOrb"), sprites);
  JsonReader exp = root.RequireObject("experience");
  exp.ExpectOnlyFields({"Level", "levelUpRate"});
  // Starts at 1 because level 0 would need 0 x levelUpRate = 0 EXP. With both defaults, level 1
  // needs 5 EXP and level 3 needs 15.
  d.experience.Level = exp.OptionalInt("Level", 1, IntRange::AtLeast(1));
  // Level n needs n x levelUpRate EXP: a rate of 0 would level up on every frame.
  d.experience.levelUpRate = exp.OptionalInt("levelUpRate", 5, IntRange::AtLeast(1));
  return d;
}

DropsSettings LoadDropsSettings(std::string_view text, const std::string& fileName,
                                const SpriteCatalogue* sprites) {
  return LoadDropsSettings(JsonDocument::Parse(fileName, text), sprites);
}

DropsSettings LoadDropsSettings(const ContentDir& dir, const SpriteCatalogue* sprites) {
  return LoadDropsSettings(dir.Load(kDropsFile), sprites);
}

}  // namespace sv
