// The ship catalogue, data/ships.json.
#include "fuzz/content_file_fuzz.h"
#include "game/content/ship_catalogue_loader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sv;
  fuzz::FuzzDataFile(
      data, size, kShipCatalogueFile, [](const JsonDocument& d) { return LoadShipCatalogue(d); },
      [](const std::vector<Ship>& ships) {
        // The shop and the run index the list by id, from ship 0 up.
        fuzz::Expect(!ships.empty(), "no ship 0");
        for (size_t i = 0; i < ships.size(); ++i) {
          const Ship& s = ships[i];
          // Ids must run 0, 1, 2 in list order: a list with ids 0 and 2 fails at i = 1. Duplicates
          // are caught the same way.
          fuzz::Expect(s.id == static_cast<int>(i), "a ship's id is not its place in the list");
          // A price of 0 passes in either currency.
          fuzz::Expect(s.cost_Coins >= 0 && s.cost_Gems >= 0, "a negative price");
          // Both sides must be above 0; a NaN size fails too, as its comparison is false.
          fuzz::Expect(s.colliderSize.x > 0 && s.colliderSize.y > 0, "a collider without area");
          for (const ShipBonus& b : s.bonuses)
            fuzz::Expect(b.multiplierValue > 0, "a bonus factor of 0 or less");
        }
      });
  return 0;
}
