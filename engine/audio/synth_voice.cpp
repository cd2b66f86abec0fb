/*
 * Renders one note of a synth voice sample by sample. The VoiceStream constructor works out
 * everything that stays fixed for the note, and Next then runs pitch, oscillators, filters and
 * envelope in that order, carrying phases and filter memory from one sample to the next. Samples
 * must therefore be computed in sequence; even Skip runs Next. In loop mode, rates and pitches are
 * rounded to whole cycles per period and noise is drawn by position, so that the end joins the
 * start. RenderVoice wraps a stream for callers that want the whole note at once.
 */
#include "engine/audio/synth_voice.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace sv {
namespace {

using synth_detail::Oscillator;

constexpr double kTwoPi = 2.0 * std::numbers::pi;
// Shortest release, so that a note cut while loud does not click.
constexpr double kMinRelease = 0.002;

// The SplitMix64 mixing step: neighbouring inputs give unrelated outputs, and two different inputs
// never give the same one.
uint64_t Scramble(uint64_t x) {
  x += 0x9E3779B97F4A7C15ull;
  x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
  x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
  return x ^ (x >> 31);
}

// Uniform in [0, 1), a pure function of seed and index so that loops repeat exactly.
double Hash01(uint64_t seed, uint64_t index) {
  // Keeps the top 53 bits, as many as a double holds exactly, and scales them by 2^-53, so 1 is
  // never reached.
  return static_cast<double>(Scramble(seed ^ Scramble(index)) >> 11) * 0x1.0p-53;
}

double HashSigned(uint64_t seed, uint64_t index) {
  return 2.0 * Hash01(seed, index) - 1.0;
}

// Correction for a jump at phase 0, spread over one sample step `dt` on each side. It runs from 0
// up to 1 just before the wrap, from -1 back to 0 after it, and is 0 elsewhere. A saw, which drops
// from 1 to -1, is thereby pulled to 0 at the jump.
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

// Linear rise, then a quadratic fall to sustain. With sustain 0.5, halfway through the decay u is
// 0.5 and the level 0.5 + 0.5 * 0.25 = 0.625. The strict comparisons keep a zero attack or decay
// from dividing by zero.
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
  // The release starts from the level actually reached, so a note let go during its attack does
  // not jump. Released at 0.5, it stands at 0.125 halfway through.
  const double from = AttackDecayLevel(v, held);
  return from * (1.0 - u) * (1.0 - u);
}

double TonalSample(const SynthVoice& v, const Oscillator& osc, double dt, uint64_t seed) {
  const double t = osc.phase;
  switch (v.wave) {
    case Waveform::Sine:
      return std::sin(kTwoPi * t);
    case Waveform::Square: {
      const double duty = v.duty;
      double s = t < duty ? 1.0 : -1.0;
      s += PolyBlep(t, dt) - PolyBlep(Frac(t + 1.0 - duty), dt);
      // Takes out the mean of an uneven pulse. A duty of 0.25 averages -0.5, so the levels become
      // 1.5 and -0.5, which balance to 0 over a cycle.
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
      // Wraps the count at the period: with 3 cycles per loop there are 6 random values, and the
      // second pass draws the same ones.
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

// Rounds a rate to whole cycles per period, but at least one. Over 2 s, 5.3 Hz becomes 11 cycles
// or 5.5 Hz, and 0.1 Hz is raised to 0.5 Hz. A rate of 0 stays off.
double LoopRate(double rate, double periodSeconds) {
  if (rate <= 0.0) return 0.0;
  return std::max(1.0, std::round(rate * periodSeconds)) / periodSeconds;
}

}  // namespace

VoiceStream::VoiceStream(const SynthVoice& v, const VoiceNote& note, int sampleRate)
    : v_(&v), note_(note), fs_(sampleRate) {
  const bool looping = note.loopSamples > 0;
  loopN_ = note.loopSamples;
  periodSeconds_ = looping ? loopN_ / fs_ : 0.0;
  held_ = looping ? 1e30 : note.held;
  soundLength_ = looping ? periodSeconds_ : note.held + v.release;
  baseGain_ = static_cast<double>(v.gain) * note.velocity;
  vibratoRate_ = looping ? LoopRate(v.vibratoRate, periodSeconds_) : v.vibratoRate;
  tremoloRate_ = looping ? LoopRate(v.tremoloRate, periodSeconds_) : v.tremoloRate;
  sweeps_ = !looping && v.frequencyEnd > 0.0f && v.frequency > 0.0f;
  // Only the ratio matters, so the glide follows the note played: a voice going from 440 to 880
  // takes a 220 Hz note up to 440.
  sweepLog_ = sweeps_ ? std::log(static_cast<double>(v.frequencyEnd) / v.frequency) : 0.0;
  sweepTime_ = v.sweepTime > 0.0f ? v.sweepTime : std::max(note.held, 1e-6);
  cutoffGlides_ = !looping && v.lowpass > 0.0f && v.lowpassEnd > 0.0f;
  cutoffLog_ = cutoffGlides_ ? std::log(static_cast<double>(v.lowpassEnd) / v.lowpass) : 0.0;
  q_ = 0.7071 + 8.0 * v.resonance;
  // A loop is rendered over two periods: see RenderVoice.
  total_ = looping ? 2 * loopN_ : VoiceSampleCount(v, note, sampleRate);

  // Noise and crackle get a single oscillator; unison and partials are ignored for them.
  const bool single = v.wave == Waveform::Noise || v.wave == Waveform::Crackle;
  const int unison = single ? 1 : std::max(1, v.unison);
  std::vector<Partial> partials{{1.0f, 1.0f}};
  if (!single) partials.insert(partials.end(), v.partials.begin(), v.partials.end());
  const double unisonNorm = 1.0 / std::sqrt(static_cast<double>(unison));
  for (int u = 0; u < unison; ++u) {
    // Spreads the copies evenly around the true pitch: 3 copies with a detune of 20 lie at -10, 0
    // and 10 cents.
    const double cents =
        unison > 1 ? v.detune * (static_cast<double>(u) / (unison - 1) - 0.5) : 0.0;
    for (const Partial& p : partials) {
      Oscillator osc;
      osc.ratio = p.ratio * std::exp2(cents / 1200.0);
      osc.gain = p.gain * unisonNorm;
      // Scattered start phases keep the copies from adding up to one loud peak at the start.
      if (unison > 1) osc.phase = Hash01(note.seed, 7919 + oscillators_.size());
      if (looping) {
        // Whole cycles make the wave meet itself at the seam. Over a 1 s loop, 440.3 Hz is played
        // as 440.
        osc.cyclesPerLoop = std::max(1.0, std::round(note.frequency * osc.ratio * periodSeconds_));
      }
      oscillators_.push_back(osc);
    }
  }

  // In a loop the vibrato must not change the number of cycles per period.
  if (looping && v.vibratoDepth > 0.0f && vibratoRate_ > 0.0) {
    // Averages the vibrato's pitch factor over one period. Dividing by that average makes the
    // phase steps add up to exactly cyclesPerLoop again.
    double sum = 0.0;
    for (size_t n = 0; n < loopN_; ++n) {
      sum += std::exp2(v.vibratoDepth * std::sin(kTwoPi * vibratoRate_ * (n / fs_)) / 12.0);
    }
    vibratoNorm_ = loopN_ / sum;
  }

  if (v.highpass > 0.0f) highpass_.Tune(v.highpass, fs_, 0.7071);
  // A click falls to 1/e in 1.5 ms, which is 72 samples at 48000 Hz.
  crackleDecay_ = std::exp(-1.0 / (0.0015 * fs_));
}

double VoiceStream::Next() {
  const SynthVoice& v = *v_;
  const size_t n = position_++;
  const bool looping = loopN_ > 0;
  const double t = n / fs_;
  const uint64_t noiseIndex = looping ? n % loopN_ : n;
  double env = looping ? 1.0 : EnvelopeLevel(v, t, held_);
  if (v.tremoloDepth > 0.0f && tremoloRate_ > 0.0) {
    env *= 1.0 - v.tremoloDepth * (0.5 - 0.5 * std::cos(kTwoPi * tremoloRate_ * t));
  }
  double pitch = 1.0;
  if (sweeps_) pitch *= std::exp(sweepLog_ * std::min(t / sweepTime_, 1.0));
  if (!looping && v.jumpTime > 0.0f && t >= v.jumpTime) pitch *= v.jumpRatio;
  if (v.vibratoDepth > 0.0f && vibratoRate_ > 0.0) {
    pitch *= std::exp2(v.vibratoDepth * std::sin(kTwoPi * vibratoRate_ * t) / 12.0) * vibratoNorm_;
  }
  const double freq = note_.frequency * pitch;

  double s = 0.0;
  if (v.shepardOctaves > 0) {
    const double period = looping ? periodSeconds_ : std::max(note_.held, 1e-3);
    const double tau = looping ? static_cast<double>(n % loopN_) / fs_ : t;
    // Takes the note's plain frequency, so sweep, jump and vibrato do not act on the endless
    // glide.
    s = ShepardSample(v, note_.frequency, tau, period);
  } else if (v.wave == Waveform::Crackle) {
    // The frequency is the average number of clicks per second: 100 Hz at a rate of 48000 gives
    // one in 480 samples. Even hash indices decide whether a click falls, odd ones its sign and
    // size, from 0.4 to 1.
    const double chance = std::min(1.0, freq / fs_);
    if (Hash01(note_.seed, 2 * noiseIndex) < chance) {
      const double h = HashSigned(note_.seed, 2 * noiseIndex + 1);
      crackle_ += (h < 0 ? -0.4 : 0.4) + 0.6 * h;
    }
    s = crackle_;
    crackle_ *= crackleDecay_;
  } else {
    for (Oscillator& osc : oscillators_) {
      // A loop steps by its rounded cycle count; otherwise the step stops at half a cycle, the
      // highest pitch the sample rate can carry.
      const double dt =
          looping ? osc.cyclesPerLoop / loopN_ * (pitch) : std::min(0.5, freq * osc.ratio / fs_);
      s += osc.gain * TonalSample(v, osc, dt, note_.seed);
      osc.phase += dt;
      if (osc.phase >= 1.0) {
        const double whole = std::floor(osc.phase);
        osc.phase -= whole;
        osc.wraps += static_cast<uint64_t>(whole);
      }
    }
    if (v.noiseMix > 0.0f && v.wave != Waveform::Noise) {
      s = (1.0 - v.noiseMix) * s + v.noiseMix * HashSigned(note_.seed ^ 0x5EEDull, noiseIndex);
    }
  }

  if (v.lowpass > 0.0f) {
    // Retuning costs a tangent, so it happens every 32 samples. Sample 0 is among them, which sets
    // the filter up before its first use.
    if (n % 32 == 0) {
      const double cutoff =
          v.lowpass *
          (cutoffGlides_ ? std::exp(cutoffLog_ * std::min(t / soundLength_, 1.0)) : 1.0);
      lowpass_.Tune(cutoff, fs_, q_);
    }
    s = lowpass_.Process(s);
  }
  if (v.highpass > 0.0f) {
    highpass_.Process(s);
    s = highpass_.High();
  }
  // The envelope comes after the filters, so it also fades out their ringing.
  return s * env * baseGain_;
}

void VoiceStream::Skip(size_t count) {
  for (size_t i = 0; i < count && position_ < total_; ++i) Next();
}

void VoiceStream::Add(std::span<float> out) {
  const size_t count = std::min(out.size(), Left());
  for (size_t i = 0; i < count; ++i) out[i] += static_cast<float>(Next());
}

// Case matters, and `out` keeps its value when the name is unknown.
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
  // The extra sample lands where the envelope has reached 0. Held 0.25 s plus release 0.125 s at
  // 48000 Hz gives 18001 samples.
  return static_cast<size_t>(std::ceil((note.held + release) * sampleRate)) + 1;
}

void RenderVoice(const SynthVoice& voice, const VoiceNote& note, int sampleRate,
                 std::span<float> out) {
  if (sampleRate <= 0 || out.empty()) return;
  VoiceStream stream(voice, note, sampleRate);
  if (note.loopSamples > 0) {
    // Two periods, keeping the second: the filters have settled into the loop by then.
    stream.Skip(note.loopSamples);
    // Writes at most one period, even into a longer buffer.
    stream.Add(out.first(std::min(out.size(), note.loopSamples)));
  } else {
    stream.Add(out);
  }
}

}  // namespace sv
