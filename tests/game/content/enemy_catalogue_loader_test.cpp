/*
 * Checks the loader of enemies, bullets, explosions and the spawner list. Catalogue() builds a
 * small valid document whose entries refer to each other by name, and Load() sends it through text
 * and JsonDocument::Parse. One test reads the values back, and another applies one fault at a time
 * and expects a ContentError that points at the field. The last loads the shipped files, including
 * the drops settings.
 */
#include "game/content/enemy_catalogue_loader.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/content/content_limits.h"

namespace sv {
namespace {

using nlohmann::json;

// The two-number fields are ranges, lowest first: count {4, 6} is read back as a minCount of 4.
// The last two digits of the eight-digit colour are its alpha.
json Burst() {
  return json{{"sprite", "spark"},      {"count", {4, 6}},    {"speed", {1, 2}},
              {"lifetime", {0.2, 0.4}}, {"size", {0.1, 0.2}}, {"startColor", "#ffaa33"},
              {"endColor", "#ffaa3300"}};
}

// The names must agree: the spawner lists Rock and Orb, both explode as Boom, and Orb fires Shot.
// Rock stands twice in the spawner list on purpose, as repeats are allowed there and kept. Orb
// leaves out Spinable and rotSpeed, and the spawner leaves out its rates, so that defaults can be
// tested.
json Catalogue() {
  return json{{"spawner", {{"Enemies", {"Rock", "Orb", "Rock"}}}},
              {"enemies",
               {{{"name", "Rock"},
                 {"EnemyType", "Astroid"},
                 {"sprite", "asteroid_small"},
                 {"collider", {{"radius", 0.4}}},
                 {"speed", {2, 4}},
                 {"Spinable", true},
                 {"rotSpeed", {10, 20}},
                 {"maxHealth", 10},
                 {"coinsNum", 1},
                 {"expNum", 2},
                 {"itemDrops", {"Boom"}},
                 {"explosion", "Boom"}},
                {{"name", "Orb"},
                 {"EnemyType", "Orb"},
                 {"sprite", "enemy_orb"},
                 {"collider", {{"size", {0.6, 0.5}}, {"offset", {0.1, 0}}}},
                 {"speed", {1, 1}},
                 {"maxHealth", 20},
                 {"coinsNum", 0},
                 {"expNum", 3},
                 {"explosion", "Boom"},
                 {"bullet", "Shot"},
                 {"BulletOffset", {-0.4, 0}},
                 {"fireDelay", 2},
                 {"startFireDelay", 0.5}}}},
              {"bullets",
               {{{"name", "Shot"}, {"sprite", "enemy_bullet"}, {"maxSpeed", 6}, {"radius", 0.1}}}},
              {"explosions", {{{"name", "Boom"}, {"CountdownTimer", 30}, {"bursts", {Burst()}}}}}};
}

EnemyCatalogue Load(const json& j) {
  return LoadEnemyCatalogue(JsonDocument::Parse("data/enemies.json", j.dump()));
}

TEST(EnemyCatalogueLoader, ReadsEnemiesBulletsEffectsAndTheSpawner) {
  EnemyCatalogue c = Load(Catalogue());
  ASSERT_EQ(c.enemies.size(), 2u);
  const EnemyKind& rock = c.enemies[0];
  EXPECT_EQ(rock.EnemyType, enEnemyType::Astroid);
  // The shape follows from the field given: radius makes a circle, size makes a box.
  EXPECT_EQ(rock.collider.kind, ColliderShape::Kind::Circle);
  EXPECT_FLOAT_EQ(rock.minSpeed, 2);
  EXPECT_FLOAT_EQ(rock.maxRotSpeed, 20);
  EXPECT_EQ(rock.itemDrops, std::vector<std::string>{"Boom"});
  const EnemyKind& orb = c.enemies[1];
  EXPECT_EQ(orb.collider.kind, ColliderShape::Kind::Box);
  EXPECT_EQ(orb.collider.offset, Vec2(0.1f, 0));
  EXPECT_EQ(orb.bullet, "Shot");
  EXPECT_FLOAT_EQ(orb.startFireDelay, 0.5f);
  EXPECT_FALSE(orb.Spinable);
  EXPECT_FLOAT_EQ(orb.minRotSpeed, 5) << "the code default";
  // The spawner's rates are not in the document, so these are defaults as well.
  EXPECT_FLOAT_EQ(c.spawner.maxSpawnRateInSeconds, 3);
  EXPECT_FLOAT_EQ(c.spawner.SpawnRateIncreaseMultiplier, 0.1f);
  // Three entries from two kinds, so the repeated Rock was not merged.
  EXPECT_EQ(c.spawner.Enemies.size(), 3u);
  const BurstSettings& b = c.explosions[0].bursts[0];
  EXPECT_EQ(b.minCount, 4);
  // endColor is #ffaa3300, and its final 00 gives an alpha of 0.
  EXPECT_FLOAT_EQ(b.endColor.a, 0);
  // The green digits aa are 170, so the channel is 170 / 255, about 0.667.
  EXPECT_NEAR(b.startColor.g, 170 / 255.0f, 1e-6);
  EXPECT_TRUE(c.bullets[0].glowSprite.empty()) << "no halo unless asked for";
}

TEST(EnemyCatalogueLoader, NamesTheFieldOfTheFirstFault) {
  struct Case {
    const char* what;
    std::function<void(json&)> spoil;
    const char* pointer;
  };
  // Each row starts from a good catalogue. Some faults break two rules, and then the order of the
  // checks matters: renaming Orb to Rock also leaves the spawner's Orb without an enemy, yet the
  // repeated name has to be reported. An empty glowSprite is refused, although leaving the field
  // out is fine.
  const Case cases[] = {
      {"unknown spawner entry", [](json& j) { j["spawner"]["Enemies"][1] = "Ghost"; },
       "/spawner/Enemies/1"},
      {"empty spawner list", [](json& j) { j["spawner"]["Enemies"] = json::array(); },
       "/spawner/Enemies"},
      {"unknown explosion", [](json& j) { j["enemies"][0]["explosion"] = "Fizz"; },
       "/enemies/0/explosion"},
      {"unknown item drop", [](json& j) { j["enemies"][0]["itemDrops"][0] = "Fizz"; },
       "/enemies/0/itemDrops/0"},
      {"orb without a bullet", [](json& j) { j["enemies"][1].erase("bullet"); },
       "/enemies/1/bullet"},
      {"asteroid with a bullet", [](json& j) { j["enemies"][0]["bullet"] = "Shot"; },
       "/enemies/0/bullet"},
      {"speeds the wrong way round",
       [](json& j) {
         j["enemies"][0]["speed"] = {4, 2};
       },
       "/enemies/0/speed"},
      {"negative speed",
       [](json& j) {
         // The pair is in rising order, so only the sign can be at fault.
         j["enemies"][0]["speed"] = {-1, 2};
       },
       "/enemies/0/speed"},
      {"no health", [](json& j) { j["enemies"][0]["maxHealth"] = 0; }, "/enemies/0/maxHealth"},
      {"fire delay of 0", [](json& j) { j["enemies"][1]["fireDelay"] = 0; },
       "/enemies/1/fireDelay"},
      {"collider of both shapes",
       [](json& j) {
         // Rock's collider already has a radius, so adding a size gives it both shapes.
         j["enemies"][0]["collider"]["size"] = {1, 1};
       },
       "/enemies/0/collider"},
      {"name used twice", [](json& j) { j["enemies"][1]["name"] = "Rock"; }, "/enemies/1/name"},
      {"misspelt field", [](json& j) { j["enemies"][0]["maxHeath"] = 3; }, "/enemies/0"},
      {"bad colour", [](json& j) { j["explosions"][0]["bursts"][0]["endColor"] = "red"; },
       "/explosions/0/bursts/0/endColor"},
      // Caught by the fuzzing harness: sscanf took the signs, and the channels came out far
      // above 1.
      {"colour with signs",
       [](json& j) { j["explosions"][0]["bursts"][0]["startColor"] = "#-1-1-1"; },
       "/explosions/0/bursts/0/startColor"},
      {"colour with spaces",
       [](json& j) { j["explosions"][0]["bursts"][0]["endColor"] = "# 1 2 3ff"; },
       "/explosions/0/bursts/0/endColor"},
      // Found by fuzzing: a count beyond int was converted to int before it was checked.
      {"burst count beyond a whole number",
       [](json& j) {
         j["explosions"][0]["bursts"][0]["count"] = {1e10, 1e10};
       },
       "/explosions/0/bursts/0/count"},
      {"burst count above the cap",
       [](json& j) {
         // The lower count is valid, so only the upper one, a single particle over the cap, can
         // cause the refusal.
         j["explosions"][0]["bursts"][0]["count"] = {1, kMaxParticlesPerBurst + 1};
       },
       "/explosions/0/bursts/0/count"},
      {"unknown kind", [](json& j) { j["enemies"][0]["EnemyType"] = "Comet"; },
       "/enemies/0/EnemyType"},
      {"glow stronger than full", [](json& j) { j["bullets"][0]["glowStrength"] = 1.5; },
       "/bullets/0/glowStrength"},
      {"bad glow sprite name", [](json& j) { j["bullets"][0]["glowSprite"] = ""; },
       "/bullets/0/glowSprite"},
  };
  for (const Case& c : cases) {
    json j = Catalogue();
    c.spoil(j);
    try {
      Load(j);
      ADD_FAILURE() << c.what << ": accepted";
    } catch (const ContentError& e) {
      EXPECT_EQ(e.File(), "data/enemies.json") << c.what;
      // Only the start of the pointer has to match. The misspelt field expects /enemies/0, which
      // accepts an error on the enemy as well as one on the field inside it.
      EXPECT_EQ(e.Pointer().rfind(c.pointer, 0), 0u) << c.what << ": " << e.what();
    }
  }
}

TEST(EnemyCatalogueLoader, TheShippedDataLoads) {
  ContentDir dir(STARVANE_SOURCE_DIR "/data");
  EnemyCatalogue c = LoadEnemyCatalogue(dir);
  int asteroids = 0;
  // The comparison counts as 1 or 0, so the sum is the number of asteroid kinds.
  for (const EnemyKind& e : c.enemies) asteroids += e.EnemyType == enEnemyType::Astroid;
  EXPECT_GE(asteroids, 2);
  EXPECT_TRUE(c.FindEnemy("Orb"));
  EXPECT_TRUE(c.FindEnemy("EnemyShip"));
  DropsSettings d = LoadDropsSettings(dir);
  EXPECT_EQ(d.experience.levelUpRate, 5);
}

}  // namespace
}  // namespace sv
