// The music patterns, data/music.json.
#include "engine/audio/sound_library.h"
#include "fuzz/audio_list_fuzz.h"
#include "fuzz/content_file_fuzz.h"

// Parses fuzzed bytes as the music library and checks that every accepted pattern has a length,
// known instruments and playable tracks. The parser takes raw text, so this calls FuzzRefusal
// directly; both calls must give the same file name, or each refusal would count as broken.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace sv;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  fuzz::FuzzRefusal("music.json", [&] {
    const MusicLibrary library = ParseMusicLibrary(text, "music.json");
    fuzz::Expect(!library.music.empty() && fuzz::NamesUnique(library.music),
                 "no music, or two pieces of one name");
    for (const MusicDefinition& m : library.music) {
      const MusicPattern& p = m.pattern;
      // The synthesiser renders one period of the loop from these without further checks.
      fuzz::Expect(p.tempo > 0 && p.StepsPerBar() > 0 && !p.chords.empty(), "a loop of no length");
      for (const MusicTrack& t : p.tracks) {
        fuzz::Expect(p.instruments.count(t.instrument) == 1, "a track names no instrument");
        // toBar is exclusive: with four chords, bars 0 to 4 cover the whole loop, and 4 to 4 fails
        // as empty.
        fuzz::Expect(
            t.fromBar >= 0 && t.fromBar < t.toBar && t.toBar <= static_cast<int>(p.chords.size()),
            "a track's bars lie outside the loop");
        // The kind decides which list must hold something; the other one is not looked at.
        fuzz::Expect(t.kind == MusicTrack::Kind::Melody ? !t.melody.empty() : !t.pattern.empty(),
                     "a track of no notes");
        for (const MusicTrack::Note& n : t.melody)
          fuzz::Expect(n.steps >= 1 && n.midi >= -1 && n.midi <= 127, "a note no one can play");
      }
    }
  });
  return 0;
}
