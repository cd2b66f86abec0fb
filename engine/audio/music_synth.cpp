#include "engine/audio/music_synth.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <span>
#include <thread>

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
    for (size_t i = 0; i + shift < n; ++i) buffer[i + shift] += level * dry[i];
    for (size_t i = n - shift; i < n; ++i) buffer[i + shift - n] += level * dry[i];
    if (echo.feedback <= 0.0f) break;
  }
}

// Adds `samples`, which begin at sample `start` of the loop, into it with the gain the
// loop has at each sample; whatever rings past the end sounds again at the start.
template <typename Gain>
void AddWrapped(std::vector<float>& loop, size_t start, const std::vector<float>& samples,
                Gain gain) {
  const size_t n = loop.size();
  size_t at = start % n;
  for (size_t i = 0; i < samples.size(); ++i) {
    loop[at] += samples[i] * gain(at);
    if (++at == n) at = 0;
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

  // The notes are cut into fixed runs rendered side by side, then added up in one fixed
  // order, so the result does not depend on how many cores did the work.
  constexpr size_t kNotesPerRun = 24;
  struct Run {
    size_t track = 0;
    size_t first = 0, last = 0;  // notes [first, last) of the track
    size_t start = 0;            // sample where samples[0] belongs
    std::vector<float> samples;
  };
  std::vector<std::vector<NoteEvent>> events(p.tracks.size());
  std::vector<Run> runs;
  std::vector<size_t> sidechainHits;
  for (size_t ti = 0; ti < p.tracks.size(); ++ti) {
    const MusicTrack& t = p.tracks[ti];
    const auto found = p.instruments.find(t.instrument);
    if (found == p.instruments.end()) continue;
    events[ti] = t.kind == MusicTrack::Kind::Melody ? MelodyEvents(p, t, sampleRate)
                                                    : StepEvents(p, t, found->second, sampleRate);
    for (size_t first = 0; first < events[ti].size(); first += kNotesPerRun) {
      runs.push_back({ti, first, std::min(first + kNotesPerRun, events[ti].size()), 0, {}});
    }
    if (t.sidechain) {
      for (const NoteEvent& ev : events[ti]) sidechainHits.push_back(ev.start % n);
    }
  }

  auto renderRun = [&](Run& run) {
    const SynthVoice& voice = p.instruments.at(p.tracks[run.track].instrument);
    std::vector<VoiceNote> notes;
    size_t end = 0;
    run.start = events[run.track][run.first].start;
    for (size_t e = run.first; e < run.last; ++e) {
      const NoteEvent& ev = events[run.track][e];
      VoiceNote vn;
      vn.frequency = ev.frequency;
      vn.held = ev.held;
      vn.velocity = ev.velocity;
      vn.seed = seed + 1000003ull * run.track + e;
      notes.push_back(vn);
      end = std::max(end, ev.start + VoiceSampleCount(voice, vn, sampleRate));
    }
    run.samples.assign(end - run.start, 0.0f);
    for (size_t e = run.first; e < run.last; ++e) {
      const size_t offset = events[run.track][e].start - run.start;
      RenderVoice(voice, notes[e - run.first], sampleRate,
                  std::span<float>(run.samples).subspan(offset));
    }
  };
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i = next++; i < runs.size(); i = next++) renderRun(runs[i]);
  };
  const size_t threads =
      std::clamp<size_t>(std::thread::hardware_concurrency(), 1, std::min<size_t>(8, runs.size()));
  std::vector<std::thread> pool;
  for (size_t i = 1; i < threads; ++i) pool.emplace_back(worker);
  worker();
  for (std::thread& thread : pool) thread.join();

  // Tracks with an echo are gathered on their own first; the rest go straight to the mix.
  const std::vector<float> duck = DuckCurve(sidechainHits, n, sampleRate);
  auto trackGain = [&](size_t ti) {
    const MusicTrack& t = p.tracks[ti];
    return [&t, &duck](size_t i) { return t.volume * (1.0f - t.duck * duck[i]); };
  };
  std::vector<std::vector<float>> echoBuffers(p.tracks.size());
  for (const Run& run : runs) {
    const MusicTrack& t = p.tracks[run.track];
    if (t.echo.steps > 0) {
      std::vector<float>& buffer = echoBuffers[run.track];
      if (buffer.empty()) buffer.assign(n, 0.0f);
      AddWrapped(buffer, run.start, run.samples, [](size_t) { return 1.0f; });
    } else {
      AddWrapped(clip.samples, run.start, run.samples, trackGain(run.track));
    }
  }
  for (size_t ti = 0; ti < p.tracks.size(); ++ti) {
    if (echoBuffers[ti].empty()) continue;
    const MusicEcho& echo = p.tracks[ti].echo;
    ApplyEcho(echoBuffers[ti], echo, StepSample(p, echo.steps, sampleRate));
    AddWrapped(clip.samples, 0, echoBuffers[ti], trackGain(ti));
  }
  NormalizePeak(clip.samples, p.peak);
  return clip;
}

}  // namespace sv
