#pragma once
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <numbers>
#include <span>
#include <string_view>
#include <vector>

namespace sv {

enum class Waveform { Sine, Square, Saw, Triangle, Noise, Crackle };

bool ParseWaveform(std::string_view name, Waveform& out);
const char* WaveformName(Waveform wave);

// An extra oscillator of a voice at a multiple of its pitch (bells, organs, octaves).
struct Partial {
  float ratio = 1.0f;
  float gain = 1.0f;
};

// One synthesised voice: a layer of a sound effect or the instrument of a music track.
// Times are seconds, frequencies Hz.
struct SynthVoice {
  Waveform wave = Waveform::Sine;
  float frequency = 440.0f;
  float frequencyEnd = 0.0f;  // 0: steady pitch; otherwise an exponential glide to it
  float sweepTime = 0.0f;     // length of the glide; 0: the whole held time
  float jumpTime = 0.0f;      // 0: none; otherwise the pitch steps by jumpRatio at this time
  float jumpRatio = 1.0f;
  float vibratoDepth = 0.0f;  // semitones
  float vibratoRate = 0.0f;
  float tremoloDepth = 0.0f;  // share of the amplitude, 0..1
  float tremoloRate = 0.0f;
  float duty = 0.5f;        // pulse width of the square wave
  float noiseMix = 0.0f;    // white noise blended into a tonal wave
  float lowpass = 0.0f;     // cutoff; 0: open
  float lowpassEnd = 0.0f;  // 0: fixed cutoff; otherwise it glides there over the voice
  float resonance = 0.0f;   // 0..0.95
  float highpass = 0.0f;    // cutoff; 0: open
  float attack = 0.005f;
  float decay = 0.1f;
  float sustain = 0.0f;
  float release = 0.05f;
  float duration = -1.0f;  // held time before the release; below 0: attack + decay
  float delay = 0.0f;      // start within a sound effect
  float gain = 1.0f;
  int unison = 1;       // detuned copies of the oscillator
  float detune = 0.0f;  // cents between the outermost unison copies
  std::vector<Partial> partials;
  int shepardOctaves = 0;  // above 0: an endless rising glide, one octave per held time

  float HeldTime() const { return duration >= 0.0f ? duration : attack + decay; }
};

// One note of a voice.
struct VoiceNote {
  double frequency = 440.0;
  double held = 0.1;  // seconds before the release begins
  float velocity = 1.0f;
  uint64_t seed = 1;  // noise source; the same seed gives the same samples
  // Above 0: the voice is one period of an endless loop of this many samples. The
  // envelope is off and every oscillator, LFO and noise source repeats exactly.
  size_t loopSamples = 0;
};

namespace synth_detail {

// Topology-preserving state-variable filter: one instance gives low- or high-pass.
class StateVariableFilter {
 public:
  void Tune(double cutoff, double sampleRate, double q) {
    const double fc = std::clamp(cutoff, 10.0, 0.45 * sampleRate);
    const double g = std::tan(std::numbers::pi * fc / sampleRate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  // Returns the low-pass output; High() then gives the high-pass of the same input.
  double Process(double v0) {
    const double v3 = v0 - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    high_ = v0 - k_ * v1 - v2;
    return v2;
  }
  double High() const { return high_; }

 private:
  double ic1_ = 0.0, ic2_ = 0.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, k_ = 1.0, high_ = 0.0;
};

struct Oscillator {
  double ratio = 1.0;  // to the note's pitch, detune included
  double gain = 1.0;
  double phase = 0.0;  // cycles, 0..1
  uint64_t wraps = 0;
  double cyclesPerLoop = 0.0;  // loop mode: whole cycles in one period
};

}  // namespace synth_detail

// One note of a voice rendered a piece at a time: the same samples as RenderVoice gives, in
// as many calls as the caller likes, so that a long mix never holds a whole note. The voice
// must outlive the stream.
class VoiceStream {
 public:
  VoiceStream(const SynthVoice& voice, const VoiceNote& note, int sampleRate);

  // Adds the next samples into `out`, as many as fit and the note has left.
  void Add(std::span<float> out);
  // Passes over the next `count` samples (they are computed: the voice has state).
  void Skip(size_t count);
  size_t Left() const { return total_ - position_; }
  bool Done() const { return position_ >= total_; }

 private:
  double Next();

  const SynthVoice* v_;
  VoiceNote note_;
  double fs_;
  size_t loopN_ = 0, total_ = 0, position_ = 0;
  double periodSeconds_ = 0.0, held_ = 0.0, soundLength_ = 0.0, baseGain_ = 1.0;
  double vibratoRate_ = 0.0, tremoloRate_ = 0.0, vibratoNorm_ = 1.0;
  bool sweeps_ = false, cutoffGlides_ = false;
  double sweepLog_ = 0.0, sweepTime_ = 0.0, cutoffLog_ = 0.0, q_ = 0.7071;
  std::vector<synth_detail::Oscillator> oscillators_;
  synth_detail::StateVariableFilter lowpass_, highpass_;
  double crackle_ = 0.0, crackleDecay_ = 0.0;
};

// Samples the note sounds for, release included.
size_t VoiceSampleCount(const SynthVoice& voice, const VoiceNote& note, int sampleRate);

// Adds the note into `out`, starting at out[0]; samples past out's end are dropped.
void RenderVoice(const SynthVoice& voice, const VoiceNote& note, int sampleRate,
                 std::span<float> out);

}  // namespace sv
