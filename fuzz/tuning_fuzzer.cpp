// The components' scene settings, data/tuning.json.
#include <cmath>

#include "fuzz/content_file_fuzz.h"
#include "game/content/tuning.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sv;
  fuzz::FuzzDataFile(
      data, size, kTuningFile, [](const JsonDocument& d) { return LoadTuning(d); },
      [](const Tuning& t) {
        // Infinity would pass the test against 0, so finiteness is tested as well; NaN already
        // fails the first comparison.
        fuzz::Expect(t.camera.orthographicSize > 0 && std::isfinite(t.camera.orthographicSize),
                     "a camera that sees nothing");
        // Negative coordinates pass; only NaN and infinity fail.
        fuzz::Expect(std::isfinite(t.playerShip.startPosition.x) &&
                         std::isfinite(t.playerShip.startPosition.y),
                     "a start position off every screen");
        // A transition time of 0 passes, while the popup time must be above 0.
        fuzz::Expect(t.levelLoader.transitionTime >= 0 && t.extraLifePopup.PopupTime > 0,
                     "a negative fade or an offer that is never up");
      });
  return 0;
}
