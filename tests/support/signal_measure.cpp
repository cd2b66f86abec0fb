/*
 * Reduces rendered samples to single figures that a test can compare with a limit. The functions
 * keep no state between calls. The measurements treat their input as one channel, so interleaved
 * sound goes through ChannelOf first.
 */
#include "support/signal_measure.h"

#include <cmath>
#include <numbers>

namespace sv::test {

double Rms(std::span<const float> samples) {
  if (samples.empty()) return 0.0;
  double sum = 0.0;
  for (float s : samples) sum += static_cast<double>(s) * s;
  return std::sqrt(sum / samples.size());
}

double Peak(std::span<const float> samples) {
  double peak = 0.0;
  for (float s : samples) peak = std::max(peak, std::abs(static_cast<double>(s)));
  return peak;
}

double ZeroCrossingFrequency(std::span<const float> samples, int sampleRate) {
  double first = -1.0, last = -1.0;
  int crossings = 0;
  for (size_t i = 1; i < samples.size(); ++i) {
    // A sample of exactly zero ends a crossing but cannot start one, so it isn't counted twice.
    // For neighbours -1 and 3, the crossing lies -1 / (-1 - 3) = 0.25 of a step after the first.
    if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
      // Where between the two samples the wave crosses zero.
      const double at = (i - 1) + samples[i - 1] / (samples[i - 1] - samples[i]);
      if (first < 0.0) first = at;
      last = at;
      ++crossings;
    }
  }
  if (crossings < 2) return 0.0;
  // The crossings enclose one period fewer than their number: 5 crossings over 40 samples at 8000
  // Hz give 4 * 8000 / 40 = 800 Hz.
  return (crossings - 1) * static_cast<double>(sampleRate) / (last - first);
}

double ToneAmplitude(std::span<const float> samples, int sampleRate, double frequency) {
  const double w = 2.0 * std::numbers::pi * frequency / sampleRate;
  const double coeff = 2.0 * std::cos(w);
  double s1 = 0.0, s2 = 0.0;
  for (float x : samples) {
    const double s0 = x + coeff * s1 - s2;
    s2 = s1;
    s1 = s0;
  }
  const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
  // Rounding can push the power just below zero, hence the clamp. A sine of amplitude A yields a
  // magnitude near A * N / 2 over N samples, which 2 / N undoes.
  return 2.0 * std::sqrt(std::max(power, 0.0)) / samples.size();
}

std::vector<float> ChannelOf(std::span<const float> interleaved, int channels, int channel) {
  std::vector<float> out;
  for (size_t i = static_cast<size_t>(channel); i < interleaved.size();
       i += static_cast<size_t>(channels)) {
    out.push_back(interleaved[i]);
  }
  return out;
}

double LargestStep(std::span<const float> samples) {
  double step = 0.0;
  for (size_t i = 1; i < samples.size(); ++i) {
    step = std::max(step, std::abs(static_cast<double>(samples[i]) - samples[i - 1]));
  }
  return step;
}

}  // namespace sv::test
