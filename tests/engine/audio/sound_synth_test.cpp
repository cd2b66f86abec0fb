/*
 * Renders small sound designs and measures the samples that come out, so the synth is judged by
 * its sound and not by its internals. A test fills in one or more voices, renders them, cuts time
 * windows out of the clip and takes the peak, RMS, pitch or strength of a tone in each. The
 * windows are placed by the voice's own times, so changing an attack, decay or duration means
 * moving the windows with it. Loops are also checked where the last sample meets the first.
 */
#include "engine/audio/sound_synth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <span>

#include "support/signal_measure.h"

namespace sv {
namespace {

constexpr int kRate = 44100;

// Cuts length seconds out of the clip, beginning at from. Both are rounded down to whole samples
// and the length is limited to what is left: at 44100 Hz, 0.275 s and 0.005 s give 220 samples
// from sample 12127. The start must not lie past the end of the clip, or the unsigned subtraction
// would wrap round.
std::vector<float> Window(const AudioClip& clip, double from, double length) {
  const size_t start = static_cast<size_t>(from * clip.sampleRate);
  const size_t count =
      std::min(static_cast<size_t>(length * clip.sampleRate), clip.pcm.size() - start);
  const std::vector<float> all = clip.Floats();
  return {all.begin() + static_cast<long>(start), all.begin() + static_cast<long>(start + count)};
}

// The fixed name matters for noise, which is seeded by it: two designs made here from the same
// layer and peak render alike.
SoundDesign OneLayer(const SynthVoice& layer, float peak = 0.5f) {
  SoundDesign design;
  design.name = "test";
  design.layers = {layer};
  design.peak = peak;
  return design;
}

class EveryWaveTest : public ::testing::TestWithParam<Waveform> {};

TEST_P(EveryWaveTest, SoundsWhileHeldAndEndsInSilenceAtItsPeak) {
  SynthVoice v;
  v.wave = GetParam();
  v.frequency = GetParam() == Waveform::Crackle ? 400.0f : 660.0f;
  v.attack = 0.01f;
  v.decay = 0.05f;
  v.sustain = 0.6f;
  v.duration = 0.2f;
  v.release = 0.08f;
  v.lowpass = 8000.0f;
  const AudioClip clip = SoundSynth::Render(OneLayer(v, 0.4f), kRate);

  EXPECT_NEAR(clip.Length(), 0.28, 0.002);
  EXPECT_NEAR(test::Peak(clip.Floats()), 0.4, 0.5 / 32767);  // within half a 16-bit step
  // Attack and decay are over at 0.01 + 0.05 = 0.06 s and the release starts at 0.2 s, so the
  // window from 0.08 to 0.18 s hears only the sustained level.
  EXPECT_GT(test::Rms(Window(clip, 0.08, 0.1)), 0.03);
  EXPECT_EQ(clip.pcm.back(), 0);
  EXPECT_LT(test::Peak(Window(clip, 0.275, 0.005)), 0.01);
}

INSTANTIATE_TEST_SUITE_P(Waves, EveryWaveTest,
                         ::testing::Values(Waveform::Sine, Waveform::Square, Waveform::Saw,
                                           Waveform::Triangle, Waveform::Noise, Waveform::Crackle),
                         [](const auto& info) { return std::string(WaveformName(info.param)); });

TEST(SoundSynthTest, EnvelopeRisesFallsToSustainAndReleases) {
  SynthVoice v;
  v.frequency = 1000.0f;
  v.attack = 0.05f;
  v.decay = 0.1f;
  v.sustain = 0.5f;
  v.duration = 0.3f;
  v.release = 0.1f;
  const AudioClip clip = SoundSynth::Render(OneLayer(v, 1.0f), kRate);
  // Two milliseconds hold two full cycles at 1000 Hz, so the peak in the window reads the envelope
  // and not the phase of the wave. With the clip's peak at 1, the result is a share of the top:
  // 0.01 s into a 0.05 s attack gives 0.2.
  auto level = [&](double t) { return test::Peak(Window(clip, t, 0.002)); };

  EXPECT_NEAR(level(0.01), 0.2, 0.05);   // a fifth of the way up
  EXPECT_NEAR(level(0.049), 1.0, 0.05);  // the top
  EXPECT_NEAR(level(0.2), 0.5, 0.03);    // sustained
  EXPECT_NEAR(level(0.29), 0.5, 0.03);
  EXPECT_LT(level(0.35), 0.3);  // releasing
  EXPECT_GT(level(0.35), 0.05);
  EXPECT_LT(level(0.398), 0.01);
}

TEST(SoundSynthTest, PitchFollowsFrequencyGlideAndJump) {
  SynthVoice steady;
  steady.frequency = 440.0f;
  steady.attack = 0.001f;
  steady.decay = 0.0f;
  steady.sustain = 1.0f;
  steady.duration = 0.5f;
  const AudioClip a = SoundSynth::Render(OneLayer(steady), kRate);
  EXPECT_NEAR(test::ZeroCrossingFrequency(Window(a, 0.05, 0.4), kRate), 440.0, 0.5);

  SynthVoice glide = steady;
  glide.frequency = 1000.0f;
  glide.frequencyEnd = 250.0f;
  glide.sweepTime = 0.2f;
  const AudioClip b = SoundSynth::Render(OneLayer(glide), kRate);
  EXPECT_GT(test::ZeroCrossingFrequency(Window(b, 0.0, 0.02), kRate), 900.0);
  // The sweep ends at 0.2 s, so from 0.25 s on the pitch must stay at frequencyEnd.
  EXPECT_NEAR(test::ZeroCrossingFrequency(Window(b, 0.25, 0.2), kRate), 250.0, 1.0);

  SynthVoice jump = steady;
  jump.frequency = 500.0f;
  jump.jumpTime = 0.1f;
  jump.jumpRatio = 1.5f;
  const AudioClip c = SoundSynth::Render(OneLayer(jump), kRate);
  // The windows stop before the jump at 0.1 s and start again after it, since one across it would
  // mix both pitches. Afterwards the pitch is 500 x 1.5 = 750 Hz.
  EXPECT_NEAR(test::ZeroCrossingFrequency(Window(c, 0.0, 0.09), kRate), 500.0, 2.0);
  EXPECT_NEAR(test::ZeroCrossingFrequency(Window(c, 0.12, 0.3), kRate), 750.0, 2.0);
}

TEST(SoundSynthTest, LayersStartAtTheirDelay) {
  SoundDesign design;
  design.name = "two notes";
  SynthVoice low;
  low.frequency = 400.0f;
  low.decay = 0.1f;
  SynthVoice high = low;
  high.frequency = 1200.0f;
  high.delay = 0.3f;
  design.layers = {low, high};
  const AudioClip clip = SoundSynth::Render(design, kRate);
  // The layer that finishes last sets the length: the high note starts at 0.3 s and takes 0.155 s,
  // 0.455 s in all.
  EXPECT_NEAR(clip.Length(), 0.3 + 0.105 + 0.05, 0.002);
  EXPECT_LT(test::ToneAmplitude(Window(clip, 0.0, 0.1), kRate, 1200.0), 0.02);
  EXPECT_GT(test::ToneAmplitude(Window(clip, 0.3, 0.05), kRate, 1200.0), 0.1);
}

// Rendering must depend on the design alone, without a clock or a generator shared between calls.
// Changing only the name has to change the noise.
TEST(SoundSynthTest, SameDesignGivesSameSamplesAndNamesSeedTheNoise) {
  SynthVoice v;
  v.wave = Waveform::Noise;
  v.frequency = 12000.0f;
  v.decay = 0.2f;
  SoundDesign design = OneLayer(v);
  const AudioClip first = SoundSynth::Render(design, kRate);
  EXPECT_EQ(first.pcm, SoundSynth::Render(design, kRate).pcm);
  design.name = "another";
  EXPECT_NE(first.pcm, SoundSynth::Render(design, kRate).pcm);
}

// A loop is heard over and over: the step from its last sample to its first must be
// like any other step inside it.
void ExpectSeamless(const AudioClip& clip, double slack = 1.0) {
  ASSERT_GT(clip.pcm.size(), 2u);
  const std::vector<float> samples = clip.Floats();
  const double seam = std::abs(static_cast<double>(samples.front()) - samples.back());
  EXPECT_LE(seam, test::LargestStep(samples) * slack);
}

TEST(SoundSynthTest, LoopingSoundRepeatsWithoutASeam) {
  SoundDesign design;
  design.name = "rising";
  design.loop = true;
  design.loopLength = 1.3f;
  SynthVoice glide;
  glide.frequency = 150.0f;
  glide.shepardOctaves = 5;
  glide.tremoloDepth = 0.3f;
  glide.tremoloRate = 7.3f;  // not a whole number of cycles per loop: rounded to one
  SynthVoice tone;
  tone.wave = Waveform::Sine;  // smooth, so any jump at the seam shows
  // Over 1.3 s this is 433.29 cycles, and the 4.1 Hz vibrato is 5.33, so neither would meet its
  // own start unless the synth fits them to the loop.
  tone.frequency = 333.3f;
  tone.unison = 2;
  tone.detune = 9.0f;
  tone.vibratoDepth = 0.3f;
  tone.vibratoRate = 4.1f;
  tone.lowpass = 2000.0f;
  tone.gain = 0.6f;
  design.layers = {glide, tone};
  const AudioClip tonal = SoundSynth::Render(design, kRate);
  // A loop has exactly its loop length, 57330 samples here; a release tail added at the end would
  // break the repeat.
  EXPECT_EQ(tonal.pcm.size(), static_cast<size_t>(1.3 * kRate));
  ExpectSeamless(tonal);
  // Steps in a smooth loop are small: a seam would be a click far above them.
  EXPECT_LT(std::abs(tonal.pcm.front() - tonal.pcm.back()) / 32767.0, 0.05);

  SynthVoice hiss;
  hiss.wave = Waveform::Noise;
  hiss.frequency = 3000.0f;
  hiss.lowpass = 1500.0f;
  design.layers = {hiss};
  ExpectSeamless(SoundSynth::Render(design, kRate));
}

TEST(SoundSynthTest, EndlessGlideRisesAnOctaveEachLoop) {
  SoundDesign design;
  design.name = "glide";
  design.loop = true;
  design.loopLength = 2.0f;
  SynthVoice glide;
  glide.frequency = 100.0f;
  glide.shepardOctaves = 4;  // partials from 100 to 1600 Hz, loudest in the middle
  design.layers = {glide};
  const AudioClip clip = SoundSynth::Render(design, kRate);
  // Each partial rises one octave per loop, so the end of the loop holds at 800 Hz what
  // its start holds there (the next partial down has taken the place).
  const double early = std::exp2(0.0125), late = std::exp2(-0.0125);  // window centres
  // A window's centre lies 0.025 s from the loop's start or end, which is 0.0125 of an octave in a
  // 2 s loop. The partial near 800 Hz is therefore sought at 807.0 Hz at the start and 793.1 Hz at
  // the end.
  const double atStart = test::ToneAmplitude(Window(clip, 0.0, 0.05), kRate, 800.0 * early);
  const double atEnd = test::ToneAmplitude(Window(clip, 1.95, 0.05), kRate, 800.0 * late);
  EXPECT_GT(atStart, 0.1);
  EXPECT_NEAR(atEnd, atStart, atStart * 0.1);
  // Halfway through, the 400 Hz partial is at 400 x sqrt(2).
  EXPECT_GT(test::ToneAmplitude(Window(clip, 0.975, 0.05), kRate, 400.0 * std::sqrt(2.0)), 0.2);
  // Half an octave up, the partials stand near 141, 283, 566 and 1131 Hz, so nothing may be left
  // at 400.
  EXPECT_LT(test::ToneAmplitude(Window(clip, 0.975, 0.05), kRate, 400.0), 0.05);
}

}  // namespace
}  // namespace sv
