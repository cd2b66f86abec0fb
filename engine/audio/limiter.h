#pragma once
#include <cstddef>
#include <deque>
#include <span>
#include <utility>
#include <vector>

namespace sv {

// The last stage of the mix: a look-ahead peak limiter. The sound is held back by a few
// milliseconds, so the gain can glide down before a peak that would pass the ceiling arrives
// instead of cutting it flat; afterwards it comes back up slowly. Nothing it lets out reaches
// the ceiling, and the gain never jumps, so a pile-up of effects comes out quieter, not torn.
class Limiter {
 public:
  struct Settings {
    float ceiling = 0.891f;           // -1 dBFS
    float lookAheadSeconds = 0.004f;  // also the time the gain takes to glide down
    float releaseSeconds = 0.25f;     // to recover most of the way after a peak
  };

  Limiter(int sampleRate, int channels) : Limiter(sampleRate, channels, Settings{}) {}
  Limiter(int sampleRate, int channels, Settings settings);

  // Limits interleaved frames in place; the output lags the input by LatencyFrames().
  void Process(std::span<float> interleaved);

  size_t LatencyFrames() const { return length_; }
  // The gain applied to the last frame let out, 0..1.
  float Gain() const { return lastGain_; }
  const Settings& Setup() const { return settings_; }

 private:
  Settings settings_;
  int channels_;
  size_t length_;      // frames of look-ahead, at least 1
  float releaseStep_;  // share of the gap closed per frame while recovering

  std::vector<float> delay_;  // ring of length_ frames, interleaved
  size_t head_ = 0;
  // The gains the coming frames need, kept as a rising run so the lowest is at the front.
  std::deque<std::pair<size_t, float>> needed_;
  size_t frame_ = 0;
  float held_ = 1.0f;             // the needed gain with the release applied
  std::vector<float> smoothing_;  // ring of the last length_ held gains
  double smoothingSum_ = 0.0;
  float lastGain_ = 1.0f;
};

}  // namespace sv
