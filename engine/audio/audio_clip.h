#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace sv {

// A piece of sound held in memory: mono PCM samples in -1..1 at a sample rate.
// Clips are shared and never change once built, so a device may keep its own copy.
struct AudioClip {
  std::string name;
  int sampleRate = 44100;
  std::vector<float> samples;

  float Length() const {
    return sampleRate > 0 ? static_cast<float>(samples.size()) / sampleRate : 0.0f;
  }
  // The samples as signed 16-bit PCM, clamped to the representable range.
  std::vector<int16_t> ToInt16() const;
};

using ClipRef = std::shared_ptr<const AudioClip>;

}  // namespace sv
