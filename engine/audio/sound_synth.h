#pragma once
#include <string>
#include <vector>

#include "engine/audio/audio_clip.h"
#include "engine/audio/synth_voice.h"

namespace sv {

// How a sound effect is made: layers of voices mixed and brought to a peak level.
struct SoundDesign {
  std::string name;
  std::vector<SynthVoice> layers;
  float peak = 0.5f;  // the loudest sample of the finished clip
  // A looping sound is one seamless period of `loopLength` seconds: its layers sound
  // steadily (no envelope, glide or delay) and repeat exactly at the period.
  bool loop = false;
  float loopLength = 0.0f;
};

// Turns a design into a clip. The same design and rate always give the same samples.
class SoundSynth {
 public:
  static AudioClip Render(const SoundDesign& design, int sampleRate);
};

// A stable seed for a named sound, so that its noise is the same on every start.
uint64_t SeedFromName(const std::string& name);

// Scales the samples so that the loudest one reaches `peak` (silence stays silent).
void NormalizePeak(std::vector<float>& samples, float peak);

}  // namespace sv
