#include "engine/audio/synth_voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sv {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Shortest release, so that a note cut while loud does not click.
constexpr double kMinRelease = 0.002;

uint64_t Scramble(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Uniform in [0, 1), a pure function of seed and index so that loops repeat exactly.
double Hash01(uint64_t seed, uint64_t index) {
  return static_cast<double>(Scramble(seed ^ Scramble(index)) >> 11) * 0x1.0p-53;
}

double HashSigned(uint64_t seed, uint64_t index) {
  return 2.0 * Hash01(seed, index) - 1.0;
}

double PolyBlep(double t, double dt) {
  if (dt <= 0.0) return 0.0;
  if (t < dt) {
    t /= dt;
    return t + t - t * t - 1.0;
  }
  if (t > 1.0 - dt) {
    t = (t - 1.0) / dt;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

// The integral of PolyBlep: smooths a corner (a change of slope) the same way.
double PolyBlamp(double t, double dt) {
  if (dt <= 0.0) return 0.0;
  if (t < dt) {
    const double x = 1.0 - t / dt;
    return x * x * x / 6.0;
  }
  if (t > 1.0 - dt) {
    const double x = (t - 1.0) / dt + 1.0;
    return x * x * x / 6.0;
  }
  return 0.0;
}

double Frac(double x) {
  return x - std::floor(x);
}

// Topology-preserving state-variable filter: one instance gives low- or high-pass.
class StateVariableFilter {
 public:
  void Tune(double cutoff, double sampleRate, double q) {
    const double fc = std::clamp(cutoff, 10.0, 0.45 * sampleRate);
    const double g = std::tan(std::numbers::pi * fc / sampleRate);
    k_ = 1.0 / q;
    a1_ = 1.0 / (1.0 + g * (g + k_));
    a2_ = g * a1_;
    a3_ = g * a2_;
  }
  // Returns the low-pass output; High() then gives the high-pass of the same input.
  double Process(double v0) {
    const double v3 = v0 - ic2_;
    const double v1 = a1_ * ic1_ + a2_ * v3;
    const double v2 = ic2_ + a2_ * ic1_ + a3_ * v3;
    ic1_ = 2.0 * v1 - ic1_;
    ic2_ = 2.0 * v2 - ic2_;
    high_ = v0 - k_ * v1 - v2;
    return v2;
  }
  double High() const { return high_; }

 private:
  double ic1_ = 0.0, ic2_ = 0.0, a1_ = 0.0, a2_ = 0.0, a3_ = 0.0, k_ = 1.0, high_ = 0.0;
};

double AttackDecayLevel(const SynthVoice& v, double t) {
  if (t < v.attack) return t / v.attack;
  const double td = t - v.attack;
  if (td < v.decay) {
    const double u = 1.0 - td / v.decay;
    return v.sustain + (1.0 - v.sustain) * u * u;
  }
  return v.sustain;
}

double EnvelopeLevel(const SynthVoice& v, double t, double held) {
  if (t < held) return AttackDecayLevel(v, t);
  const double release = std::max(static_cast<double>(v.release), kMinRelease);
  const double u = (t - held) / release;
  if (u >= 1.0) return 0.0;
  const double from = AttackDecayLevel(v, held);
  return from * (1.0 - u) * (1.0 - u);
}

struct Oscillator {
  double ratio = 1.0;  // to the note's pitch, detune included
  double gain = 1.0;
  double phase = 0.0;  // cycles, 0..1
  uint64_t wraps = 0;
  double cyclesPerLoop = 0.0;  // loop mode: whole cycles in one period
};

double TonalSample(const SynthVoice& v, const Oscillator& osc, double dt, uint64_t seed) {
  const double t = osc.phase;
  switch (v.wave) {
    case Waveform::Sine:
      return std::sin(kTwoPi * t);
    case Waveform::Square: {
      const double duty = v.duty;
      double s = t < duty ? 1.0 : -1.0;
      s += PolyBlep(t, dt) - PolyBlep(Frac(t + 1.0 - duty), dt);
      return s - (2.0 * duty - 1.0);
    }
    case Waveform::Saw:
      return 2.0 * t - 1.0 - PolyBlep(t, dt);
    case Waveform::Triangle:
      // Corners at 0 and 0.5 where the slope turns by 8 per cycle.
      return 1.0 - 4.0 * std::abs(t - 0.5) +
             8.0 * dt * (PolyBlamp(t, dt) - PolyBlamp(Frac(t + 0.5), dt));
    case Waveform::Noise: {
      // A new random value every half cycle: the pitch colours the noise.
      uint64_t index = osc.wraps * 2 + (t >= 0.5 ? 1 : 0);
      if (osc.cyclesPerLoop > 0.0) index %= static_cast<uint64_t>(2.0 * osc.cyclesPerLoop);
      return HashSigned(seed, index);
    }
    case Waveform::Crackle:
      return 0.0;  // made per sample by the caller
  }
  return 0.0;
}

// Sum of the endless glide at time tau within its period T, normalised to about 1.
double ShepardSample(const SynthVoice& v, double f0, double tau, double period) {
  const int n = v.shepardOctaves;
  double sum = 0.0;
  double startPhase = 0.0;
  const double growth = std::exp2(tau / period) - 1.0;
  for (int k = 0; k < n; ++k) {
    const double cyclesOverPeriod = f0 * std::exp2(k) * period / std::numbers::ln2;
    const double x = k + tau / period;
    const double weight = 0.5 - 0.5 * std::cos(kTwoPi * x / n);
    const double phase = Frac(startPhase + cyclesOverPeriod * growth);
    const double s =
        v.wave == Waveform::Triangle ? 1.0 - 4.0 * std::abs(phase - 0.5) : std::sin(kTwoPi * phase);
    sum += weight * s;
    // Where this partial ends, the next one starts: the phases chain so the loop is seamless.
    startPhase = Frac(startPhase + cyclesOverPeriod);
  }
  return sum / (0.5 * n);
}

double LoopRate(double rate, double periodSeconds) {
  if (rate <= 0.0) return 0.0;
  return std::max(1.0, std::round(rate * periodSeconds)) / periodSeconds;
}

void RenderInto(const SynthVoice& v, const VoiceNote& note, int sampleRate, std::span<float> out,
                size_t total, size_t skip) {
  const double fs = sampleRate;
  const bool looping = note.loopSamples > 0;
  const size_t loopN = note.loopSamples;
  const double periodSeconds = looping ? loopN / fs : 0.0;
  const double held = looping ? 1e30 : note.held;
  const double soundLength = looping ? periodSeconds : note.held + v.release;
  const double baseGain = static_cast<double>(v.gain) * note.velocity;
  const double vibratoRate = looping ? LoopRate(v.vibratoRate, periodSeconds) : v.vibratoRate;
  const double tremoloRate = looping ? LoopRate(v.tremoloRate, periodSeconds) : v.tremoloRate;
  const bool sweeps = !looping && v.frequencyEnd > 0.0f && v.frequency > 0.0f;
  const double sweepLog =
      sweeps ? std::log(static_cast<double>(v.frequencyEnd) / v.frequency) : 0.0;
  const double sweepTime = v.sweepTime > 0.0f ? v.sweepTime : std::max(note.held, 1e-6);
  const bool cutoffGlides = !looping && v.lowpass > 0.0f && v.lowpassEnd > 0.0f;
  const double cutoffLog =
      cutoffGlides ? std::log(static_cast<double>(v.lowpassEnd) / v.lowpass) : 0.0;
  const double q = 0.7071 + 8.0 * v.resonance;

  std::vector<Oscillator> oscillators;
  const bool single = v.wave == Waveform::Noise || v.wave == Waveform::Crackle;
  const int unison = single ? 1 : std::max(1, v.unison);
  std::vector<Partial> partials{{1.0f, 1.0f}};
  if (!single) partials.insert(partials.end(), v.partials.begin(), v.partials.end());
  const double unisonNorm = 1.0 / std::sqrt(static_cast<double>(unison));
  for (int u = 0; u < unison; ++u) {
    const double cents =
        unison > 1 ? v.detune * (static_cast<double>(u) / (unison - 1) - 0.5) : 0.0;
    for (const Partial& p : partials) {
      Oscillator osc;
      osc.ratio = p.ratio * std::exp2(cents / 1200.0);
      osc.gain = p.gain * unisonNorm;
      if (unison > 1) osc.phase = Hash01(note.seed, 7919 + oscillators.size());
      if (looping) {
        osc.cyclesPerLoop = std::max(1.0, std::round(note.frequency * osc.ratio * periodSeconds));
      }
      oscillators.push_back(osc);
    }
  }

  // In a loop the vibrato must not change the number of cycles per period.
  double vibratoNorm = 1.0;
  if (looping && v.vibratoDepth > 0.0f && vibratoRate > 0.0) {
    double sum = 0.0;
    for (size_t n = 0; n < loopN; ++n) {
      sum += std::exp2(v.vibratoDepth * std::sin(kTwoPi * vibratoRate * (n / fs)) / 12.0);
    }
    vibratoNorm = loopN / sum;
  }

  StateVariableFilter lowpass, highpass;
  if (v.highpass > 0.0f) highpass.Tune(v.highpass, fs, 0.7071);
  double crackle = 0.0;
  const double crackleDecay = std::exp(-1.0 / (0.0015 * fs));

  for (size_t n = 0; n < total; ++n) {
    const double t = n / fs;
    const uint64_t noiseIndex = looping ? n % loopN : n;
    double env = looping ? 1.0 : EnvelopeLevel(v, t, held);
    if (v.tremoloDepth > 0.0f && tremoloRate > 0.0) {
      env *= 1.0 - v.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * tremoloRate * t));
    }
    double pitch = 1.0;
    if (sweeps) pitch *= std::exp(sweepLog * std::min(t / sweepTime, 1.0));
    if (!looping && v.jumpTime > 0.0f && t >= v.jumpTime) pitch *= v.jumpRatio;
    if (v.vibratoDepth > 0.0f && vibratoRate > 0.0) {
      pitch *= std::exp2(v.vibratoDepth * std::sin(kTwoPi * vibratoRate * t) / 12.0) * vibratoNorm;
    }
    const double freq = note.frequency * pitch;

    double s = 0.0;
    if (v.shepardOctaves > 0) {
      const double period = looping ? periodSeconds : std::max(note.held, 1e-3);
      const double tau = looping ? static_cast<double>(n % loopN) / fs : t;
      s = ShepardSample(v, note.frequency, tau, period);
    } else if (v.wave == Waveform::Crackle) {
      const double chance = std::min(1.0, freq / fs);
      if (Hash01(note.seed, 2 * noiseIndex) < chance) {
        const double h = HashSigned(note.seed, 2 * noiseIndex + 1);
        crackle += (h < 0 ? -0.4 : 0.4) + 0.6 * h;
      }
      s = crackle;
      crackle *= crackleDecay;
    } else {
      for (Oscillator& osc : oscillators) {
        const double dt =
            looping ? osc.cyclesPerLoop / loopN * (pitch) : std::min(0.5, freq * osc.ratio / fs);
        s += osc.gain * TonalSample(v, osc, dt, note.seed);
        osc.phase += dt;
        if (osc.phase >= 1.0) {
          const double whole = std::floor(osc.phase);
          osc.phase -= whole;
          osc.wraps += static_cast<uint64_t>(whole);
        }
      }
      if (v.noiseMix > 0.0f && v.wave != Waveform::Noise) {
        s = (1.0 - v.noiseMix) * s + v.noiseMix * HashSigned(note.seed ^ 0x5EEDull, noiseIndex);
      }
    }

    if (v.lowpass > 0.0f) {
      if (n % 32 == 0) {
        const double cutoff =
            v.lowpass * (cutoffGlides ? std::exp(cutoffLog * std::min(t / soundLength, 1.0)) : 1.0);
        lowpass.Tune(cutoff, fs, q);
      }
      s = lowpass.Process(s);
    }
    if (v.highpass > 0.0f) {
      highpass.Process(s);
      s = highpass.High();
    }
    if (n >= skip) {
      const size_t at = n - skip;
      if (at >= out.size()) break;
      out[at] += static_cast<float>(s * env * baseGain);
    }
  }
}

}  // namespace

bool ParseWaveform(std::string_view name, Waveform& out) {
  static constexpr std::pair<std::string_view, Waveform> kNames[] = {
      {"sine", Waveform::Sine},   {"square", Waveform::Square},
      {"saw", Waveform::Saw},     {"triangle", Waveform::Triangle},
      {"noise", Waveform::Noise}, {"crackle", Waveform::Crackle}};
  for (const auto& [text, wave] : kNames) {
    if (text == name) {
      out = wave;
      return true;
    }
  }
  return false;
}

const char* WaveformName(Waveform wave) {
  switch (wave) {
    case Waveform::Sine:
      return "sine";
    case Waveform::Square:
      return "square";
    case Waveform::Saw:
      return "saw";
    case Waveform::Triangle:
      return "triangle";
    case Waveform::Noise:
      return "noise";
    case Waveform::Crackle:
      return "crackle";
  }
  return "sine";
}

size_t VoiceSampleCount(const SynthVoice& voice, const VoiceNote& note, int sampleRate) {
  if (note.loopSamples > 0) return note.loopSamples;
  const double release = std::max(static_cast<double>(voice.release), kMinRelease);
  return static_cast<size_t>(std::ceil((note.held + release) * sampleRate)) + 1;
}

void RenderVoice(const SynthVoice& voice, const VoiceNote& note, int sampleRate,
                 std::span<float> out) {
  if (sampleRate <= 0 || out.empty()) return;
  if (note.loopSamples > 0) {
    // Two periods, keeping the second: the filters have settled into the loop by then.
    RenderInto(voice, note, sampleRate, out, 2 * note.loopSamples, note.loopSamples);
  } else {
    RenderInto(voice, note, sampleRate, out, VoiceSampleCount(voice, note, sampleRate), 0);
  }
}

}  // namespace sv
