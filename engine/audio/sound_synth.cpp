/*
 * Mixes the voices of a sound design into one buffer, scales it to the wanted peak and wraps it as
 * a clip. A loop gets a buffer of exactly one period; other sounds are measured first and then
 * rendered layer by layer.
 */
#include "engine/audio/sound_synth.h"

#include <algorithm>
#include <cmath>
#include <span>

namespace sv {

// FNV-1a over the bytes of the name. Reading them as unsigned keeps characters above 127 from
// being sign-extended.
uint64_t SeedFromName(const std::string& name) {
  uint64_t h = 0xCBF29CE484222325ull;
  for (unsigned char c : name) {
    h ^= c;
    h *= 0x100000001B3ull;
  }
  return h;
}

void NormalizePeak(std::vector<float>& samples, float peak) {
  float loudest = 0.0f;
  for (float s : samples) loudest = std::max(loudest, std::abs(s));
  // Silence would otherwise divide by zero.
  if (loudest <= 0.0f) return;
  const float scale = peak / loudest;
  for (float& s : samples) s *= scale;
}

AudioClip SoundSynth::Render(const SoundDesign& design, int sampleRate) {
  std::vector<float> samples;
  const uint64_t seed = SeedFromName(design.name);

  if (design.loop) {
    // At least one sample, because loopSamples of 0 would switch RenderVoice out of loop mode.
    const size_t period =
        std::max<size_t>(1, static_cast<size_t>(std::lround(design.loopLength * sampleRate)));
    samples.assign(period, 0.0f);
    for (size_t i = 0; i < design.layers.size(); ++i) {
      const SynthVoice& layer = design.layers[i];
      VoiceNote note;
      note.frequency = layer.frequency;
      note.seed = seed + i;
      note.loopSamples = period;
      RenderVoice(layer, note, sampleRate, samples);
    }
  } else {
    size_t length = 0;
    std::vector<size_t> starts;
    for (const SynthVoice& layer : design.layers) {
      VoiceNote note;
      note.held = layer.HeldTime();
      const size_t start = static_cast<size_t>(std::lround(layer.delay * sampleRate));
      starts.push_back(start);
      // Uses the same held time as the rendering pass, so each layer fits behind its start.
      length = std::max(length, start + VoiceSampleCount(layer, note, sampleRate));
    }
    samples.assign(length, 0.0f);
    for (size_t i = 0; i < design.layers.size(); ++i) {
      const SynthVoice& layer = design.layers[i];
      VoiceNote note;
      note.frequency = layer.frequency;
      note.held = layer.HeldTime();
      // Gives layers with equal settings different noise.
      note.seed = seed + i;
      RenderVoice(layer, note, sampleRate, std::span<float>(samples).subspan(starts[i]));
    }
  }
  NormalizePeak(samples, design.peak);
  return AudioClip::FromFloats(design.name, sampleRate, samples);
}

}  // namespace sv
