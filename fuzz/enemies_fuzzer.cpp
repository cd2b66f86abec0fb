// The enemies, their bullets and explosions and the spawner, data/enemies.json.
#include "fuzz/content_file_fuzz.h"
#include "game/content/enemy_catalogue_loader.h"

namespace {

// Loads fuzzed bytes as the enemy catalogue, then checks that its names resolve and its numbers
// form usable ranges. Spawner names must lead to enemies, and enemies to their explosions and
// bullets; the particle bursts are checked last. Ordered accepts equal ends, so a fixed value is a
// valid span, but a NaN at either end fails.
bool Ordered(sv::ValueSpan s) {
  return s.min <= s.max;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sv;
  fuzz::FuzzDataFile(
      data, size, kEnemiesFile,
      [](const JsonDocument& d) { return LoadEnemyCatalogue(d, &fuzz::GameSprites()); },
      [](const EnemyCatalogue& c) {
        // The templates look every name up without a guard.
        fuzz::Expect(!c.spawner.Enemies.empty(), "a spawner with nothing to spawn");
        for (const std::string& name : c.spawner.Enemies)
          fuzz::Expect(c.FindEnemy(name) != nullptr, "the spawner names no enemy");
        for (const EnemyKind& e : c.enemies) {
          fuzz::Expect(c.FindExplosion(e.explosion) != nullptr, "an enemy names no explosion");
          // Drops are looked up among the explosions, so a drop's name must be the name of one.
          for (const std::string& drop : e.itemDrops)
            fuzz::Expect(c.FindExplosion(drop) != nullptr, "an item drop names no effect");
          // Only the Astroid type may go without a bullet; any other type must name one in the
          // catalogue.
          fuzz::Expect(e.EnemyType == enEnemyType::Astroid || c.FindBullet(e.bullet) != nullptr,
                       "an orb or ship without a bullet");
          fuzz::Expect(e.minSpeed > 0 && e.minSpeed <= e.maxSpeed && e.maxHealth > 0,
                       "an enemy that never leaves or cannot be hit");
          fuzz::Expect(e.coinsNum >= 0 && e.expNum >= 0, "a negative drop count");
        }
        for (const ExplosionKind& x : c.explosions) {
          for (const BurstSettings& p : x.bursts) {
            fuzz::Expect(p.minCount >= 0 && p.minCount <= p.maxCount, "a burst count from high");
            // Only the order counts here, so a span from -90 to 90 passes.
            fuzz::Expect(Ordered(p.speed) && Ordered(p.lifetime) && Ordered(p.size) &&
                             Ordered(p.rotation) && Ordered(p.angularVelocity),
                         "a particle range from high to low");
            fuzz::Expect(fuzz::InUnitRange(p.startColor) && fuzz::InUnitRange(p.endColor),
                         "a particle colour outside 0..1");
          }
        }
      });
  return 0;
}
