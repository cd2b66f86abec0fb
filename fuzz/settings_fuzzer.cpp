// The outside services' identifiers and links, data/settings.json.
#include "engine/services/link_opener.h"
#include "fuzz/content_file_fuzz.h"
#include "game/content/app_settings.h"

// LoadAppSettings turns the document into settings, and the second callback checks what came out
// of it.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sv;
  fuzz::FuzzDataFile(
      data, size, kSettingsFile, [](const JsonDocument& d) { return LoadAppSettings(d); },
      [](const AppSettings& s) {
        for (const std::string& link : s.links.All())
          fuzz::Expect(IsWebAddress(link), "a link that is no web address");
        // 48 matches kAppKeyLength in app_settings.cpp, which is private to that file, so a new
        // key length has to be changed in both places.
        fuzz::Expect(s.ads.appKey_Android.size() == 48 && s.ads.appKey_iOS.size() == 48,
                     "an app key of the wrong length");
      });
  return 0;
}
