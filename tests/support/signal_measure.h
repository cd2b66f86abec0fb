#pragma once
#include <span>
#include <vector>

namespace sv::test {

// Measurements of rendered sound, for tests that listen.
double Rms(std::span<const float> samples);
double Peak(std::span<const float> samples);
// Frequency from rising zero crossings between the first and the last one.
double ZeroCrossingFrequency(std::span<const float> samples, int sampleRate);
// Amplitude of one frequency in the samples (Goertzel), about the sine's amplitude.
double ToneAmplitude(std::span<const float> samples, int sampleRate, double frequency);
// One channel of interleaved frames.
std::vector<float> ChannelOf(std::span<const float> interleaved, int channels, int channel);
// The largest step between neighbouring samples.
double LargestStep(std::span<const float> samples);

}  // namespace sv::test
