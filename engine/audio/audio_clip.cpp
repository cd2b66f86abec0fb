/*
 * Converts sound between floats and 16-bit PCM, scaling by 32767 both ways.
 */
#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace sv {

int16_t ToPcm(float sample) {
  // Clamping comes first: 1.5 would scale to 49151, beyond int16_t. In range, 0.5 gives 16383.5,
  // which rounds to 16384.
  return static_cast<int16_t>(std::lround(std::clamp(sample, -1.0f, 1.0f) * 32767.0f));
}

std::vector<float> AudioClip::Floats() const {
  std::vector<float> out(pcm.size());
  for (size_t i = 0; i < pcm.size(); ++i) out[i] = pcm[i] / 32767.0f;
  return out;
}

AudioClip AudioClip::FromFloats(std::string name, int sampleRate, std::span<const float> samples) {
  AudioClip clip;
  clip.name = std::move(name);
  clip.sampleRate = sampleRate;
  clip.pcm.resize(samples.size());
  std::transform(samples.begin(), samples.end(), clip.pcm.begin(), ToPcm);
  return clip;
}

}  // namespace sv
