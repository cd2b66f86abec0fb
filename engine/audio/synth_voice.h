#pragma once
#include <cstddef>
#include <cstdint>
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

// Samples the note sounds for, release included.
size_t VoiceSampleCount(const SynthVoice& voice, const VoiceNote& note, int sampleRate);

// Adds the note into `out`, starting at out[0]; samples past out's end are dropped.
void RenderVoice(const SynthVoice& voice, const VoiceNote& note, int sampleRate,
                 std::span<float> out);

}  // namespace sv
