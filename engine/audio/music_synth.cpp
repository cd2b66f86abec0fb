#include "engine/audio/music_synth.h"

#include <algorithm>
#include <cmath>
#include <span>

#include "engine/audio/sound_synth.h"

namespace sv {
namespace {

struct NoteEvent {
  size_t start = 0;  // sample
  double frequency = 440.0;
  double held = 0.1;
  float velocity = 1.0f;
};

size_t StepSample(const MusicPattern& p, long step, int sampleRate) {
  return static_cast<size_t>(std::llround(step * p.StepSeconds() * sampleRate));
}

int PlaceInOctave(int pitchClass, int lowNote) {
  return lowNote + ((pitchClass - lowNote % 12) % 12 + 12) % 12;
}

int FirstStep(const MusicPattern& p, const MusicTrack& t) {
  return t.fromBar * p.StepsPerBar();
}
int EndStep(const MusicPattern& p, const MusicTrack& t) {
  const int bars = static_cast<int>(p.chords.size());
  return (t.toBar < 0 ? bars : std::min(t.toBar, bars)) * p.StepsPerBar();
}

std::vector<NoteEvent> StepEvents(const MusicPattern& p, const MusicTrack& t, const SynthVoice& v,
                                  int sampleRate) {
  std::vector<NoteEvent> events;
  if (t.pattern.empty()) return events;
  const int first = FirstStep(p, t), end = EndStep(p, t);
  const long len = static_cast<long>(t.pattern.size());
  auto at = [&](int step) { return t.pattern[static_cast<size_t>((step - first) % len)]; };
  for (int step = first; step < end; ++step) {
    const char c = at(step);
    if (c == '.' || c == '-') continue;
    if (t.kind == MusicTrack::Kind::Hits) {
      const float velocity = c == 'X' ? 1.0f : c == 'o' ? 0.4f : 0.75f;
      events.push_back({StepSample(p, step, sampleRate), v.frequency, v.HeldTime(), velocity});
      continue;
    }
    int steps = 1;
    while (step + steps < end && at(step + steps) == '-') ++steps;
    const double held = steps * p.StepSeconds() * t.gate;
    const Chord& chord = p.chords[static_cast<size_t>(step / p.StepsPerBar())];
    std::vector<int> notes;
    if (c == 'x') {
      for (int tone : chord.Tones()) notes.push_back(PlaceInOctave(tone, t.lowNote));
    } else {
      notes.push_back(PlaceInOctave(chord.root, t.lowNote) + chord.Interval(c));
    }
    for (int midi : notes) {
      events.push_back({StepSample(p, step, sampleRate), MidiToFrequency(midi), held, 1.0f});
    }
  }
  return events;
}

std::vector<NoteEvent> MelodyEvents(const MusicPattern& p, const MusicTrack& t, int sampleRate) {
  std::vector<NoteEvent> events;
  if (t.melody.empty()) return events;
  const int end = EndStep(p, t);
  int step = FirstStep(p, t);
  for (size_t i = 0; step < end; i = (i + 1) % t.melody.size()) {
    const MusicTrack::Note& note = t.melody[i];
    const int steps = std::min(note.steps, end - step);
    if (note.midi >= 0) {
      events.push_back({StepSample(p, step, sampleRate), MidiToFrequency(note.midi),
                        steps * p.StepSeconds() * t.gate, 1.0f});
    }
    step += std::max(1, note.steps);
  }
  return events;
}

// Adds the delayed repeats of one period into itself, circularly: the echo of the end
// of the loop falls on its start.
void ApplyEcho(std::vector<float>& buffer, const MusicEcho& echo, size_t delay) {
  if (echo.steps <= 0 || delay == 0 || echo.mix <= 0.0f) return;
  const size_t n = buffer.size();
  const std::vector<float> dry = buffer;
  float level = echo.mix;
  for (size_t k = 1; level > 0.001f && k < 64; ++k, level *= echo.feedback) {
    const size_t shift = (k * delay) % n;
    for (size_t i = 0; i < n; ++i) buffer[(i + shift) % n] += level * dry[i];
    if (echo.feedback <= 0.0f) break;
  }
}

// Gain of a ducked track: down by `amount` right after a sidechain hit, back over 0.2 s.
std::vector<float> DuckCurve(const std::vector<size_t>& hits, size_t n, int sampleRate) {
  std::vector<float> shape(n, 0.0f);
  if (hits.empty()) return shape;
  const double attack = 0.004 * sampleRate, recover = 0.12 * sampleRate;
  std::vector<size_t> sorted = hits;
  std::sort(sorted.begin(), sorted.end());
  for (size_t h = 0; h < sorted.size(); ++h) {
    const size_t next = h + 1 < sorted.size() ? sorted[h + 1] : sorted[0] + n;
    for (size_t i = sorted[h]; i < next; ++i) {
      const double since = static_cast<double>(i - sorted[h]);
      const double depth = since < attack ? since / attack : std::exp(-(since - attack) / recover);
      shape[i % n] = static_cast<float>(depth);
    }
  }
  return shape;
}

}  // namespace

size_t MusicPattern::LoopSamples(int sampleRate) const {
  return StepSample(*this, static_cast<long>(chords.size()) * StepsPerBar(), sampleRate);
}

AudioClip MusicSynth::Render(const MusicPattern& p, int sampleRate) {
  AudioClip clip;
  clip.name = p.name;
  clip.sampleRate = sampleRate;
  const size_t n = p.LoopSamples(sampleRate);
  clip.samples.assign(n, 0.0f);
  if (n == 0) return clip;
  const uint64_t seed = SeedFromName(p.name);

  std::vector<size_t> sidechainHits;
  std::vector<std::vector<float>> trackBuffers;
  for (size_t ti = 0; ti < p.tracks.size(); ++ti) {
    const MusicTrack& t = p.tracks[ti];
    const auto found = p.instruments.find(t.instrument);
    std::vector<float> buffer(n, 0.0f);
    if (found != p.instruments.end()) {
      const SynthVoice& voice = found->second;
      const std::vector<NoteEvent> events = t.kind == MusicTrack::Kind::Melody
                                                ? MelodyEvents(p, t, sampleRate)
                                                : StepEvents(p, t, voice, sampleRate);
      std::vector<float> note;
      for (size_t e = 0; e < events.size(); ++e) {
        const NoteEvent& ev = events[e];
        VoiceNote vn;
        vn.frequency = ev.frequency;
        vn.held = ev.held;
        vn.velocity = ev.velocity;
        vn.seed = seed + 1000003ull * ti + e;
        note.assign(VoiceSampleCount(voice, vn, sampleRate), 0.0f);
        RenderVoice(voice, vn, sampleRate, note);
        // Whatever rings past the end of the loop sounds again at its start.
        for (size_t i = 0; i < note.size(); ++i) buffer[(ev.start + i) % n] += note[i];
        if (t.sidechain) sidechainHits.push_back(ev.start % n);
      }
      ApplyEcho(buffer, t.echo, StepSample(p, t.echo.steps, sampleRate));
    }
    trackBuffers.push_back(std::move(buffer));
  }

  const std::vector<float> duck = DuckCurve(sidechainHits, n, sampleRate);
  for (size_t ti = 0; ti < p.tracks.size(); ++ti) {
    const MusicTrack& t = p.tracks[ti];
    const std::vector<float>& buffer = trackBuffers[ti];
    for (size_t i = 0; i < n; ++i) {
      clip.samples[i] += buffer[i] * t.volume * (1.0f - t.duck * duck[i]);
    }
  }
  NormalizePeak(clip.samples, p.peak);
  return clip;
}

}  // namespace sv
