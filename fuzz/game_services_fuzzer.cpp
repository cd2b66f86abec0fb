// The leaderboard and achievement identifiers, data/game_services.json.
#include <set>

#include "fuzz/content_file_fuzz.h"
#include "game/content/game_services_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sv;
  fuzz::FuzzDataFile(
      data, size, kGameServicesFile,
      [](const JsonDocument& d) { return LoadGameServicesSettings(d); },
      [](const GameServicesSettings& s) {
        // Every name the game reports under has an identifier of its own.
        std::set<std::string> ids;
        for (const GPResources::Entry& e : GPResources::Entries()) {
          const std::string& id = s.ids.*(e.field);
          fuzz::Expect(!id.empty(), "a reported name without an identifier");
          fuzz::Expect(ids.insert(id).second, "two names share an identifier");
        }
        fuzz::Expect(s.leaderboards.size() + s.achievements.size() == ids.size(),
                     "an entry the game never reports");
      });
  return 0;
}
