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

// The loop is mixed a block at a time: each note is rendered into the block it sounds in and
// only its voice's state is kept between blocks, so no buffer longer than a block is needed
// besides the clip itself (and the echo's memory of what a track played).
constexpr size_t kBlock = 4096;
// The loop is cut into this many parts, handed out to the threads as they come free: more
// parts balance the threads better, but each echoed track replays its delay before a part.
constexpr size_t kParts = 8;

// One repeat of an echo: the track as it was `lag` samples earlier, at `level`.
struct EchoTap {
  size_t lag = 0;
  float level = 0.0f;
};

// The delayed repeats of one period, circular: the echo of the end of the loop falls on its
// start. Louder repeats first, the same order the levels fall in.
std::vector<EchoTap> EchoTaps(const MusicEcho& echo, size_t delay, size_t n) {
  std::vector<EchoTap> taps;
  if (echo.steps <= 0 || delay == 0 || echo.mix <= 0.0f) return taps;
  float level = echo.mix;
  for (size_t k = 1; level > 0.001f && k < 64; ++k, level *= echo.feedback) {
    taps.push_back({(k * delay) % n, level});
    if (echo.feedback <= 0.0f) break;
  }
  return taps;
}

// A note of a track where it sounds on the unrolled timeline of the loop: notes of earlier
// periods (negative starts) ring into this one, which makes the loop seamless.
struct Occurrence {
  long long start = 0;
  size_t event = 0;
};

struct TrackPlan {
  const MusicTrack* track = nullptr;
  const SynthVoice* voice = nullptr;
  std::vector<NoteEvent> events;
  std::vector<VoiceNote> notes;  // one per event
  std::vector<size_t> lengths;   // samples each note sounds for
  std::vector<EchoTap> taps;
  bool echoed = false;  // mixed through its echo (even one with no repeats)
  size_t history = 0;   // samples of the past the echo reads
};

struct MixPlan {
  size_t n = 0;
  int sampleRate = 0;
  std::vector<TrackPlan> tracks;
  std::vector<size_t> hits;  // sidechain hits, sorted
};

// Depth of the sidechain ducking at sample j of the loop: down right after a hit, back over
// 0.2 s, and the last hit of the loop carries on round to its start.
float DuckDepth(const std::vector<size_t>& hits, size_t j, size_t n, int sampleRate) {
  if (hits.empty()) return 0.0f;
  const double attack = 0.004 * sampleRate, recover = 0.12 * sampleRate;
  const auto after = std::upper_bound(hits.begin(), hits.end(), j);
  const double since = after == hits.begin() ? static_cast<double>(j + n - hits.back())
                                             : static_cast<double>(j - *(after - 1));
  const double depth = since < attack ? since / attack : std::exp(-(since - attack) / recover);
  return static_cast<float>(depth);
}

// The notes of one track sounding in [from, to), in the order they start.
std::vector<Occurrence> OccurrencesIn(const TrackPlan& t, size_t n, long long from, long long to) {
  std::vector<Occurrence> list;
  size_t longest = 0;
  for (size_t length : t.lengths) longest = std::max(longest, length);
  const long long periods = static_cast<long long>((longest + t.history) / n) + 1;
  for (long long m = -periods; m <= 0; ++m) {
    for (size_t e = 0; e < t.events.size(); ++e) {
      const long long start =
          static_cast<long long>(t.events[e].start) + m * static_cast<long long>(n);
      if (start < to && start + static_cast<long long>(t.lengths[e]) > from) {
        list.push_back({start, e});
      }
    }
  }
  return list;
}

// One track played block by block: the notes that sound in each block and, for an echoed
// track, what it played over the echo's longest delay.
class TrackStream {
 public:
  TrackStream(const TrackPlan& plan, int sampleRate, size_t n, long long from, long long to)
      : plan_(plan), sampleRate_(sampleRate), pending_(OccurrencesIn(plan, n, from, to)) {
    if (plan.echoed) past_.assign(plan.history + kBlock + 1, 0.0f);
  }

  // The track's own sound over [from, from + block.size()), before its echo and gain.
  void Dry(long long from, std::span<float> block) {
    std::fill(block.begin(), block.end(), 0.0f);
    const long long to = from + static_cast<long long>(block.size());
    while (next_ < pending_.size() && pending_[next_].start < to) {
      const Occurrence& o = pending_[next_++];
      sounding_.push_back({o.start, VoiceStream(*plan_.voice, plan_.notes[o.event], sampleRate_)});
      if (o.start < from) sounding_.back().stream.Skip(static_cast<size_t>(from - o.start));
    }
    for (Sounding& s : sounding_) {
      const size_t offset = static_cast<size_t>(std::max(s.start, from) - from);
      s.stream.Add(block.subspan(offset));
    }
    std::erase_if(sounding_, [](const Sounding& s) { return s.stream.Done(); });
    if (!plan_.echoed) return;
    size_t slot = Slot(from);
    for (float v : block) {
      past_[slot] = v;
      if (++slot == past_.size()) slot = 0;
    }
  }

  // Adds the echo's repeats to a block Dry has just made, one repeat after another: each
  // sample gets them in the same order as ever.
  void Echo(long long from, std::span<float> block) const {
    for (const EchoTap& tap : plan_.taps) {
      size_t slot = Slot(from - static_cast<long long>(tap.lag));
      for (float& v : block) {
        v += tap.level * past_[slot];
        if (++slot == past_.size()) slot = 0;
      }
    }
  }

 private:
  struct Sounding {
    long long start;
    VoiceStream stream;
  };
  size_t Slot(long long j) const {
    const long long size = static_cast<long long>(past_.size());
    return static_cast<size_t>(((j % size) + size) % size);
  }

  const TrackPlan& plan_;
  int sampleRate_;
  std::vector<Occurrence> pending_;
  size_t next_ = 0;
  std::vector<Sounding> sounding_;
  std::vector<float> past_;  // echoed tracks: the dry sound, a ring over the echo's delay
};

// Mixes samples [from, to) of the loop (from a whole block) into `out`. The loop's loudest
// sample is not known yet, so each block is stored at full scale for its own loudest sample,
// which goes to `peaks`; the blocks are brought to one level once all are mixed. Echoed
// tracks start early, by their longest delay, so their repeats are there from the first
// sample.
void MixRange(const MixPlan& plan, size_t from, size_t to, std::span<int16_t> out,
              std::span<float> peaks) {
  std::vector<TrackStream> streams;
  long long earliest = static_cast<long long>(from);
  for (const TrackPlan& t : plan.tracks) {
    const long long start = static_cast<long long>(from) - static_cast<long long>(t.history);
    streams.emplace_back(t, plan.sampleRate, plan.n, start, static_cast<long long>(to));
    earliest = std::min(earliest, start);
  }
  std::vector<float> block(kBlock), duck(kBlock), sum(kBlock);
  // The echoes' memory first, over the time before the range.
  for (long long b = earliest; b < static_cast<long long>(from); b += kBlock) {
    const long long end =
        std::min(b + static_cast<long long>(kBlock), static_cast<long long>(from));
    for (size_t ti = 0; ti < streams.size(); ++ti) {
      const TrackPlan& t = plan.tracks[ti];
      const long long start = static_cast<long long>(from) - static_cast<long long>(t.history);
      if (!t.echoed || end <= start) continue;
      const long long at = std::max(b, start);
      streams[ti].Dry(at, std::span<float>(block).first(static_cast<size_t>(end - at)));
    }
  }
  for (size_t b = from; b < to; b += kBlock) {
    const size_t count = std::min(kBlock, to - b);
    for (size_t i = 0; i < count; ++i)
      duck[i] = DuckDepth(plan.hits, b + i, plan.n, plan.sampleRate);
    std::span<float> mix = std::span<float>(sum).first(count);
    std::fill(mix.begin(), mix.end(), 0.0f);
    std::span<float> dry = std::span<float>(block).first(count);
    // Echoed tracks join the mix after the others: the order of the sums is part of the sound.
    for (int echoed = 0; echoed < 2; ++echoed) {
      for (size_t ti = 0; ti < streams.size(); ++ti) {
        const TrackPlan& t = plan.tracks[ti];
        if (t.echoed != (echoed == 1)) continue;
        streams[ti].Dry(static_cast<long long>(b), dry);
        if (t.echoed) streams[ti].Echo(static_cast<long long>(b), dry);
        const MusicTrack& track = *t.track;
        for (size_t i = 0; i < count; ++i)
          mix[i] += dry[i] * (track.volume * (1.0f - track.duck * duck[i]));
      }
    }
    float loudest = 0.0f;
    for (float v : mix) loudest = std::max(loudest, std::abs(v));
    peaks[b / kBlock] = loudest;
    const float scale = loudest > 0.0f ? 32767.0f / loudest : 0.0f;
    for (size_t i = 0; i < count; ++i) {
      out[b - from + i] = static_cast<int16_t>(std::lround(mix[i] * scale));
    }
  }
}

// Brings every block from its own full scale to the loop's, with the loudest sample of the
// loop at `peak`: each sample moves by less than one step of the 16-bit scale from where
// scaling the whole mix at once would put it.
void LevelBlocks(std::span<int16_t> pcm, std::span<const float> peaks, float peak) {
  float loudest = 0.0f;
  for (float p : peaks) loudest = std::max(loudest, p);
  if (loudest <= 0.0f) return;
  for (size_t b = 0; b < peaks.size(); ++b) {
    const double factor = static_cast<double>(peaks[b]) / loudest * peak;
    const size_t end = std::min(pcm.size(), (b + 1) * kBlock);
    for (size_t i = b * kBlock; i < end; ++i) {
      pcm[i] = static_cast<int16_t>(std::lround(pcm[i] * factor));
    }
  }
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
  if (n == 0) return clip;
  const uint64_t seed = SeedFromName(p.name);

  MixPlan plan;
  plan.n = n;
  plan.sampleRate = sampleRate;
  for (size_t ti = 0; ti < p.tracks.size(); ++ti) {
    const MusicTrack& t = p.tracks[ti];
    const auto found = p.instruments.find(t.instrument);
    if (found == p.instruments.end()) continue;
    TrackPlan track;
    track.track = &t;
    track.voice = &found->second;
    track.events = t.kind == MusicTrack::Kind::Melody ? MelodyEvents(p, t, sampleRate)
                                                      : StepEvents(p, t, found->second, sampleRate);
    for (size_t e = 0; e < track.events.size(); ++e) {
      const NoteEvent& ev = track.events[e];
      VoiceNote vn;
      vn.frequency = ev.frequency;
      vn.held = ev.held;
      vn.velocity = ev.velocity;
      vn.seed = seed + 1000003ull * ti + e;
      track.notes.push_back(vn);
      track.lengths.push_back(VoiceSampleCount(found->second, vn, sampleRate));
      if (t.sidechain) plan.hits.push_back(ev.start % n);
    }
    track.echoed = t.echo.steps > 0;
    if (track.echoed) {
      track.taps = EchoTaps(t.echo, StepSample(p, t.echo.steps, sampleRate), n);
      for (const EchoTap& tap : track.taps) track.history = std::max(track.history, tap.lag);
    }
    plan.tracks.push_back(std::move(track));
  }
  std::sort(plan.hits.begin(), plan.hits.end());

  // The loop is cut into whole blocks mixed side by side. Every sample is made the same way
  // whichever part it falls in, so the result does not depend on how many cores did the work.
  clip.pcm.assign(n, 0);
  const size_t blocks = (n + kBlock - 1) / kBlock;
  std::vector<float> peaks(blocks, 0.0f);
  const size_t parts = std::min(kParts, blocks);
  const size_t blocksPerPart = (blocks + parts - 1) / parts;
  const size_t threads =
      std::clamp<size_t>(std::thread::hardware_concurrency(), 1, std::min<size_t>(8, parts));
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t part = next++; part * blocksPerPart < blocks; part = next++) {
      const size_t from = part * blocksPerPart * kBlock;
      const size_t to = std::min(n, from + blocksPerPart * kBlock);
      MixRange(plan, from, to, std::span<int16_t>(clip.pcm).subspan(from, to - from), peaks);
    }
  };
  std::vector<std::thread> pool;
  for (size_t i = 1; i < threads; ++i) pool.emplace_back(worker);
  worker();
  for (std::thread& thread : pool) thread.join();
  LevelBlocks(clip.pcm, peaks, p.peak);
  return clip;
}

}  // namespace sv
