// The powerup card catalogue, data/cards.json.
#include <set>

#include "fuzz/content_file_fuzz.h"
#include "game/content/card_catalogue_loader.h"

// Loads fuzzed bytes as the card catalogue, with sprite names checked against the game's art, and
// tests the list that comes out. The size is checked first, which also makes it valid to look at
// the front card.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sv;
  fuzz::FuzzDataFile(
      data, size, kCardCatalogueFile,
      [](const JsonDocument& d) { return LoadCardCatalogue(d, &fuzz::GameSprites()); },
      [](const std::vector<Card>& cards) {
        // The powerups, the shop and the tutorials index the list by id and find the nuke at 0.
        fuzz::Expect(cards.size() == static_cast<size_t>(kCardCount), "not ten cards");
        fuzz::Expect(cards.front().name == kNukeCardName, "card 0 is not the nuke");
        std::set<std::string> names;
        for (size_t i = 0; i < cards.size(); ++i) {
          const Card& c = cards[i];
          // Lets an id serve directly as an index: the card at place 3 must have id 3.
          fuzz::Expect(c.id == static_cast<int>(i), "a card's id is not its place in the list");
          fuzz::Expect(names.insert(c.name).second, "two cards of one name");
          fuzz::Expect(c.MaxLevel() >= 1, "a card without levels");
          for (const CardCost& cost : c.levelCosts)
            fuzz::Expect(cost.coinCost >= 0 && cost.gemCost >= 0, "a negative price");
          // The levels are counted by their costs, so a card with five costs needs five values in
          // each stat.
          for (const CardStat& stat : c.stats)
            fuzz::Expect(stat.levelStats.size() == c.levelCosts.size(),
                         "a stat without one value per level");
          // Durations may be missing altogether, but a partial list fails.
          fuzz::Expect(c.levelDurations.empty() || c.levelDurations.size() == c.levelCosts.size(),
                       "durations without one per level");
        }
      });
  return 0;
}
