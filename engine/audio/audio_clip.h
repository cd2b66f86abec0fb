#pragma once
#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <vector>

namespace sv {

// A piece of sound held in memory: mono signed 16-bit PCM at a sample rate, the form the
// sound output takes it in (full scale is 32767). Clips are shared and never change once
// built, so a device may keep its own copy.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<int16_t> pcm;

  float Length() const {
    return sampleRate > 0 ? static_cast<float>(pcm.size()) / sampleRate : 0.0f;
  }
  // The samples in -1..1.
  std::vector<float> Floats() const;
  // A clip of samples in -1..1, clamped to it and rounded to the nearest 16-bit step.
  static AudioClip FromFloats(std::string name, int sampleRate, std::span<const float> samples);
};

// One sample in -1..1 as 16-bit PCM, clamped and rounded.
int16_t ToPcm(float sample);

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace sv
