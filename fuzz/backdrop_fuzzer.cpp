// The space backdrop, data/backdrop.json.
#include "fuzz/content_file_fuzz.h"
#include "game/content/backdrop_settings.h"

// Loads fuzzed bytes as the backdrop file and holds every accepted result to the limits on counts,
// ranges, delays and colours. A refusal by ContentError is a valid outcome and skips these checks,
// while a failed check aborts the run.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sv;
  fuzz::FuzzDataFile(
      data, size, kBackdropFile, [](const JsonDocument& d) { return LoadBackdropSettings(d); },
      [](const BackdropSettings& b) {
        int stars = 0;
        for (const StarLayerSettings& layer : b.starLayers) {
          fuzz::Expect(layer.count >= 0, "a negative star count");
          // Summed over all layers, since the limit below is for the whole backdrop. Negative
          // counts have already failed, so no layer can hide another's excess.
          stars += layer.count;
          fuzz::Expect(layer.scale.x <= layer.scale.y && layer.alpha.x <= layer.alpha.y,
                       "a range from high to low");
          for (const Color& c : layer.tints)
            fuzz::Expect(fuzz::InUnitRange(c), "a tint outside 0..1");
        }
        fuzz::Expect(stars <= BackdropSettings::kMaxStars, "more stars than a phone can take");
        for (const PlanetSpawnerSettings& p : b.planetSpawners) {
          fuzz::Expect(!p.sprites.empty(), "a planet spawner without pictures");
          // Delays of 2 to 5 pass; 0 to 5 fails for want of a pause, and 5 to 2 for its order.
          fuzz::Expect(p.minSpawnDelay > 0 && p.minSpawnDelay <= p.maxSpawnDelay,
                       "a planet spawner that spawns every frame");
        }
        fuzz::Expect(b.overlaySpawner.minSpawnDelay > 0, "an overlay on every frame");
        fuzz::Expect(fuzz::InUnitRange(b.background.color), "a background colour outside 0..1");
        for (const Color& c : b.overlaySpawner.colors)
          fuzz::Expect(fuzz::InUnitRange(c), "an overlay colour outside 0..1");
      });
  return 0;
}
