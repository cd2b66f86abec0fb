#include "engine/audio/limiter.h"

#include <algorithm>
#include <cmath>

namespace sv {

Limiter::Limiter(int sampleRate, int channels, Settings settings)
    : settings_(settings), channels_(std::max(1, channels)) {
  const double rate = std::max(1, sampleRate);
  length_ =
      std::max<size_t>(1, static_cast<size_t>(std::lround(settings_.lookAheadSeconds * rate)));
  // A gap shrinks to about a third over the release time.
  releaseStep_ = settings_.releaseSeconds > 0
                     ? static_cast<float>(1.0 - std::exp(-1.0 / (settings_.releaseSeconds * rate)))
                     : 1.0f;
  delay_.assign(length_ * static_cast<size_t>(channels_), 0.0f);
  smoothing_.assign(length_, 1.0f);
  smoothingSum_ = static_cast<double>(length_);
}

void Limiter::Process(std::span<float> interleaved) {
  const size_t channels = static_cast<size_t>(channels_);
  const size_t frames = interleaved.size() / channels;
  const float ceiling = settings_.ceiling;
  for (size_t f = 0; f < frames; ++f, ++frame_) {
    float* in = interleaved.data() + f * channels;
    float peak = 0.0f;
    for (size_t c = 0; c < channels; ++c) peak = std::max(peak, std::fabs(in[c]));
    const float need = peak > ceiling ? ceiling / peak : 1.0f;

    // The lowest gain any frame still in the delay (or entering it) needs.
    while (!needed_.empty() && needed_.back().second >= need) needed_.pop_back();
    needed_.emplace_back(frame_, need);
    while (needed_.front().first + length_ < frame_) needed_.pop_front();
    const float lowest = needed_.front().second;

    // Down at once (the averaging below makes that a glide), back up slowly.
    held_ = lowest < held_ ? lowest : held_ + (lowest - held_) * releaseStep_;

    // Averaged over the look-ahead: by the time a peak leaves the delay, every gain in the
    // average was at most what it needs.
    const size_t slot = frame_ % length_;
    smoothingSum_ += held_ - smoothing_[slot];
    smoothing_[slot] = held_;
    const float gain =
        std::clamp(static_cast<float>(smoothingSum_ / static_cast<double>(length_)), 0.0f, 1.0f);

    // The frame that entered length_ frames ago leaves now; this one takes its place.
    float* ring = delay_.data() + head_ * channels;
    for (size_t c = 0; c < channels; ++c) {
      const float out = std::clamp(ring[c] * gain, -ceiling, ceiling);
      ring[c] = in[c];
      in[c] = out;
    }
    head_ = (head_ + 1) % length_;
    lastGain_ = gain;
  }
  // The running sum is counted afresh, so rounding never builds up.
  smoothingSum_ = 0.0;
  for (float g : smoothing_) smoothingSum_ += g;
}

}  // namespace sv
