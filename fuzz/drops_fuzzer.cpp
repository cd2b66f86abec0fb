// The coin and EXP orbs and the in-run experience, data/drops.json.
#include "fuzz/content_file_fuzz.h"
#include "game/content/enemy_catalogue_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sv;
  fuzz::FuzzDataFile(
      data, size, kDropsFile,
      [](const JsonDocument& d) { return LoadDropsSettings(d, &fuzz::GameSprites()); },
      [](const DropsSettings& d) {
        for (const DropOrbKind* orb : {&d.coinOrb, &d.expOrb}) {
          fuzz::Expect(orb->radius > 0, "an orb that cannot be collected");
          fuzz::Expect(orb->minItemForce >= 0 && orb->minItemForce <= orb->maxItemForce,
                       "an orb force range from high to low");
        }
        // Level n needs n x levelUpRate EXP.
        fuzz::Expect(d.experience.Level >= 1 && d.experience.levelUpRate >= 1,
                     "a level up on every frame");
      });
  return 0;
}
