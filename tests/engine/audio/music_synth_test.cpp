/*
 * Renders small hand-built patterns and the game's own music, and measures the resulting samples.
 * The patterns are built so that the right answer is known beforehand: which pitches sound in
 * which bar, when a duck falls, what must carry over the loop's end. The measurements are taken in
 * windows cut from the clip by Part, with positions worked out from the clip's length as fractions
 * of a bar or beat.
 */
#include "engine/audio/music_synth.h"

#include <gtest/gtest.h>

#include <span>

#include "engine/audio/sound_library.h"
#include "support/signal_measure.h"

namespace sv {
namespace {

// Goes with the tempo of RingingPattern: 22050 * 60 / 126 / 4 = 2625 samples a step. Another rate
// may round the note starts and upset the exact comparison of periods.
constexpr int kRate = 22050;

// Uses EXPECT because the ASSERT macros cannot be used in a function that returns a value; after a
// bad symbol the test is marked failed but runs on.
Chord ChordOf(const char* symbol) {
  Chord chord;
  EXPECT_TRUE(ParseChord(symbol, chord)) << symbol;
  return chord;
}

// Sets the waveform and the envelope, with times in seconds and sustain as a level; gain and
// lowpass keep their defaults unless a test changes them afterwards.
SynthVoice Tone(Waveform wave, float attack, float decay, float sustain, float release) {
  SynthVoice v;
  v.wave = wave;
  v.attack = attack;
  v.decay = decay;
  v.sustain = sustain;
  v.release = release;
  return v;
}

// Two bars whose pad rings a second past the end and whose arp echoes over the seam.
MusicPattern RingingPattern() {
  MusicPattern p;
  p.name = "ringing";
  p.tempo = 126.0f;  // a step is 2625 whole samples, so no note start is rounded
  p.chords = {ChordOf("Am"), ChordOf("G")};
  p.instruments["pad"] = Tone(Waveform::Saw, 0.2f, 0.3f, 0.7f, 1.0f);
  p.instruments["pad"].lowpass = 1800.0f;
  p.instruments["arp"] = Tone(Waveform::Square, 0.002f, 0.1f, 0.0f, 0.05f);
  MusicTrack pad;
  pad.instrument = "pad";
  pad.pattern = "x---------------";
  pad.lowNote = 52;
  MusicTrack arp;
  arp.instrument = "arp";
  arp.pattern = "1358";
  arp.lowNote = 64;
  arp.echo = {3, 0.5f, 0.5f};
  p.tracks = {pad, arp};
  return p;
}

// The window must lie inside the clip, since from + count is not checked.
std::vector<float> Part(const AudioClip& clip, size_t from, size_t count) {
  const std::vector<float> all = clip.Floats();
  return {all.begin() + static_cast<long>(from), all.begin() + static_cast<long>(from + count)};
}

TEST(MusicSynthTest, NotesAndEchoesRingingPastTheEndSoundAtTheStart) {
  const MusicPattern once = RingingPattern();
  // Doubles the chords but not the tracks, so the same music is written out twice in one longer
  // loop.
  MusicPattern twice = once;
  twice.chords.insert(twice.chords.end(), once.chords.begin(), once.chords.end());

  const AudioClip a = MusicSynth::Render(once, kRate);
  const AudioClip b = MusicSynth::Render(twice, kRate);
  const size_t n = once.LoopSamples(kRate);
  ASSERT_EQ(a.pcm.size(), n);
  // A tolerance of 0.0 asks for exactly 84000 samples.
  EXPECT_NEAR(static_cast<double>(n), 2 * 16 * 2625, 0.0);
  ASSERT_EQ(b.pcm.size(), 2 * n);
  // Played over and over, one period is exactly what two periods in a row sound like.
  const std::vector<float> as = a.Floats(), bs = b.Floats();
  double largest = 0.0;
  for (size_t i = 0; i < n; ++i) {
    largest = std::max(largest, std::abs(static_cast<double>(as[i]) - bs[i]));
    // The second period of b follows a real first one, so its start holds the tails of the notes
    // before it. A render that cut its tails at the end would differ here.
    largest = std::max(largest, std::abs(static_cast<double>(as[i]) - bs[n + i]));
  }
  // About three steps of a 16-bit sample, which leaves room for rounding but not for a missing
  // echo.
  EXPECT_LT(largest, 1e-4);
  // And the pad still sounds at the very start, carried over from the end.
  EXPECT_GT(test::Rms(Part(a, 0, 200)), 0.01);
}

TEST(MusicSynthTest, StepsPlayChordTonesAndMelodiesTheirNotes) {
  MusicPattern p;
  p.name = "tones";
  p.tempo = 120.0f;
  p.chords = {ChordOf("Am"), ChordOf("C")};
  p.instruments["sine"] = Tone(Waveform::Sine, 0.01f, 0.0f, 1.0f, 0.01f);
  MusicTrack bass;
  bass.instrument = "sine";
  bass.pattern = "1---------------";
  bass.lowNote = 45;  // A2
  // The end bar is exclusive: the bass plays bar 0 only, and the chord track takes over from bar
  // 1.
  bass.toBar = 1;
  MusicTrack chord;
  chord.instrument = "sine";
  chord.pattern = "x---------------";
  chord.lowNote = 60;  // C4
  chord.fromBar = 1;
  MusicTrack melody;
  melody.kind = MusicTrack::Kind::Melody;
  melody.instrument = "sine";
  melody.melody = {{76, 16}, {-1, 16}};  // E5 for a bar, then a rest
  p.tracks = {bass, chord, melody};
  const AudioClip clip = MusicSynth::Render(p, kRate);
  const size_t bar = clip.pcm.size() / 2;

  // The middle half of the bar, clear of attacks, releases and the change of chord at the bar
  // line.
  const auto first = Part(clip, bar / 4, bar / 2);
  EXPECT_GT(test::ToneAmplitude(first, kRate, 110.0), 0.1);   // A2
  EXPECT_GT(test::ToneAmplitude(first, kRate, 659.26), 0.1);  // E5
  const auto second = Part(clip, bar + bar / 4, bar / 2);
  for (double hz : {261.63, 329.63, 392.0}) {  // C4 E4 G4
    EXPECT_GT(test::ToneAmplitude(second, kRate, hz), 0.1) << hz;
  }
  EXPECT_LT(test::ToneAmplitude(second, kRate, 293.66), 0.02);  // no D4
  EXPECT_LT(test::ToneAmplitude(second, kRate, 659.26), 0.02);  // the melody rests
  EXPECT_LT(test::ToneAmplitude(second, kRate, 110.0), 0.02);   // the bass plays bar one only
}

TEST(MusicSynthTest, SidechainHitsPushTheDuckedTrackDown) {
  MusicPattern p;
  p.name = "pump";
  p.tempo = 120.0f;
  p.chords = {ChordOf("C")};
  p.instruments["pad"] = Tone(Waveform::Sine, 0.01f, 0.0f, 1.0f, 0.01f);
  p.instruments["tick"] = Tone(Waveform::Sine, 0.001f, 0.001f, 0.0f, 0.001f);
  p.instruments["tick"].gain = 0.0f;  // silent: only its timing matters here
  MusicTrack pad;
  pad.instrument = "pad";
  pad.pattern = "1---------------";
  pad.duck = 0.8f;
  MusicTrack kick;
  kick.kind = MusicTrack::Kind::Hits;
  kick.instrument = "tick";
  kick.pattern = "x...";
  kick.sidechain = true;
  p.tracks = {pad, kick};
  const AudioClip clip = MusicSynth::Render(p, kRate);
  const size_t beat = clip.pcm.size() / 4;
  // One bar of four beats, with a kick on the beat. This window opens a fiftieth of a beat after
  // the second kick; the next one closes a twentieth of a beat before the third, when the pad has
  // had time to recover.
  const double justAfter = test::Rms(Part(clip, beat + beat / 50, beat / 20));
  const double beforeNext = test::Rms(Part(clip, 2 * beat - beat / 10, beat / 20));
  EXPECT_LT(justAfter, 0.4 * beforeNext);
}

TEST(MusicSynthTest, GameMusicLoopsSeamlesslyAndRendersTheSameEachTime) {
  const MusicLibrary library =
      LoadMusicLibrary(std::string(STARVANE_SOURCE_DIR) + "/data/music.json");
  for (const MusicDefinition& music : library.music) {
    const int rate = 8000;  // enough to hear the shape, cheap enough for every run
    const AudioClip clip = MusicSynth::Render(music.pattern, rate);
    EXPECT_GE(clip.Length(), 20.0f) << music.name;
    const std::vector<float> samples = clip.Floats();
    EXPECT_LE(test::Peak(samples), 0.95) << music.name;
    EXPECT_GT(test::Rms(samples), 0.05) << music.name;
    // The step from the last sample back to the first, as heard when the music loops; it may not
    // exceed the largest step within the clip, or the seam would click.
    const double seam = std::abs(static_cast<double>(samples.front()) - samples.back());
    EXPECT_LE(seam, test::LargestStep(samples)) << music.name;
    EXPECT_EQ(clip.pcm, MusicSynth::Render(music.pattern, rate).pcm) << music.name;
  }
}

}  // namespace
}  // namespace sv
