// The sound effects and how each is synthesised, data/sounds.json.
#include "engine/audio/sound_library.h"
#include "fuzz/audio_list_fuzz.h"
#include "fuzz/content_file_fuzz.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sv;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  // Parsing and checks share one callback, so the checks run only on a library that
  // ParseSoundLibrary has returned.
  fuzz::FuzzRefusal("sounds.json", [&] {
    const SoundLibrary library = ParseSoundLibrary(text, "sounds.json");
    fuzz::Expect(!library.sounds.empty() && fuzz::NamesUnique(library.sounds),
                 "no sounds, or two of one name");
    fuzz::Expect(library.sfxMasterVolume >= 0 && library.sfxMasterVolume <= 1,
                 "a master volume outside 0..1");
    for (const SoundDefinition& s : library.sounds) {
      // Equal bounds pass, as a range of one value. With minPitch above 0, maxPitch is above 0 as
      // well.
      fuzz::Expect(s.minPitch > 0 && s.minPitch <= s.maxPitch, "a pitch range from high to low");
      fuzz::Expect(!s.design.layers.empty(), "a sound of no layers");
      // Only looping sounds need a loop length; for the others it is not looked at.
      fuzz::Expect(!s.loop || s.design.loopLength > 0, "a loop of no length");
    }
  });
  return 0;
}
