#pragma once
#include <map>
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/music_theory.h"
#include "engine/audio/synth_voice.h"

namespace sv {

// A repeating echo of a track, in steps of the pattern.
struct MusicEcho {
  int steps = 0;  // 0: no echo
  float feedback = 0.3f;
  float mix = 0.3f;
};

// One line of the arrangement, played by one instrument over a range of bars.
struct MusicTrack {
  enum class Kind { Steps, Hits, Melody };
  Kind kind = Kind::Steps;
  std::string instrument;
  // Steps: one character per step, repeating: a chord-tone digit (see Chord::Interval)
  // or 'x' (the whole chord) starts a note, '-' holds it, '.' rests.
  // Hits: 'X' accent, 'x' normal, 'o' ghost, '.' rest; the instrument's own pitch.
  std::string pattern;
  // Melody: the notes in order, repeating, as "A4:4 C5:2 r:2" (name or r, then steps).
  struct Note {
    int midi = -1;  // -1: rest
    int steps = 1;
  };
  std::vector<Note> melody;
  int lowNote = 48;  // chord tones are placed in the octave from this MIDI note up
  int fromBar = 0;
  int toBar = -1;     // -1: to the end
  float gate = 1.0f;  // share of a note's steps that it is held
  float volume = 1.0f;
  float duck = 0.0f;       // how far the sidechain hits push this track down, 0..1
  bool sidechain = false;  // this track's hits push the ducked tracks down
  MusicEcho echo;
};

// A looping piece: a chord per bar and the tracks that play over them.
struct MusicPattern {
  std::string name;
  float tempo = 120.0f;  // beats per minute
  int stepsPerBeat = 4;
  int beatsPerBar = 4;
  std::vector<Chord> chords;  // one per bar; their count is the length of the loop
  std::map<std::string, SynthVoice> instruments;
  std::vector<MusicTrack> tracks;
  float peak = 0.8f;

  int StepsPerBar() const { return stepsPerBeat * beatsPerBar; }
  double StepSeconds() const { return 60.0 / tempo / stepsPerBeat; }
  // Samples in one period of the loop.
  size_t LoopSamples(int sampleRate) const;
};

// Renders one period of the pattern. Notes ringing past the end are carried round to
// the start, so the clip loops without a seam. The loop is mixed a block at a time on up to
// eight threads; besides the clip, memory holds only a few blocks and the echoes' delays.
class MusicSynth {
 public:
  static AudioClip Render(const MusicPattern& pattern, int sampleRate);
};

}  // namespace sv
