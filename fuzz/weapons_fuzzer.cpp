// The player's guns, data/weapons.json.
#include "fuzz/content_file_fuzz.h"
#include "game/content/weapons.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sv;
  fuzz::FuzzDataFile(
      data, size, kWeaponsFile, [](const JsonDocument& d) { return LoadWeapons(d); },
      [](const Weapons& w) {
        // The gun picks a bullet template by the pattern's 1-based index.
        fuzz::Expect(w.bullets.size() == 3, "not three bullet kinds");
        // Checked apart from the loop below, which an empty list would pass without a single test.
        fuzz::Expect(!w.firePatterns.empty(), "no fire pattern for level 1");
        for (const FirePattern& p : w.firePatterns) {
          // With three bullet kinds, 1 to 3 pass while 0 and 4 fail; index 1 stands for
          // w.bullets[0].
          fuzz::Expect(p.bullet >= 1 && p.bullet <= static_cast<int>(w.bullets.size()),
                       "a pattern names no bullet kind");
          fuzz::Expect(!p.k.empty(), "a shot of no bullets");
          // Strictly above 0, so that dividing by it can neither hit zero nor flip a sign.
          fuzz::Expect(p.delayDivisor > 0, "a delay divisor of 0 or less");
        }
        for (const PlayerBulletKind& b : w.bullets)
          fuzz::Expect(b.maxSpeed > 0 && b.colliderSize.x > 0 && b.colliderSize.y > 0,
                       "a bullet that stands still or touches nothing");
      });
  return 0;
}
