#include "engine/audio/audio_clip.h"

#include <algorithm>
#include <cmath>

namespace sv {

std::vector<int16_t> AudioClip::ToInt16() const {
  std::vector<int16_t> out(samples.size());
  for (size_t i = 0; i < samples.size(); ++i) {
    const float s = std::clamp(samples[i], -1.0f, 1.0f);
    out[i] = static_cast<int16_t>(std::lround(s * 32767.0f));
  }
  return out;
}

}  // namespace sv
