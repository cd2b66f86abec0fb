/*
 * Produces the music tracks one after another, from the cache or by synthesis, either on a worker
 * or inside Take. The track list and the notes have no lock: the worker alone writes them, and
 * Take reads them only after joining it. Start and Take share plain flags, so both belong on the
 * same thread.
 */
#include "game/services/music_maker.h"

#include <cctype>
#include <memory>

#include "engine/audio/clip_codec.h"
#include "engine/audio/music_synth.h"

namespace sv {

MusicMaker::MusicMaker(std::vector<Track> tracks, int sampleRate, CacheStore cache, bool startNow)
    : tracks_(std::move(tracks)), sampleRate_(sampleRate), cache_(std::move(cache)) {
  if (startNow) Start();
}

void MusicMaker::Start() {
  if (started_) return;
  started_ = true;
  worker_ = std::thread([this] { Work(); });
}

MusicMaker::~MusicMaker() {
  if (worker_.joinable()) worker_.join();
}

std::string MusicMaker::EntryName(const std::string& trackName) {
  std::string name = "music-";
  // Every character other than a letter or digit becomes an underscore: "Space Run!" gives
  // "music-Space_Run_". The unsigned type matters, as std::isalnum is undefined for negative
  // values.
  for (unsigned char c : trackName) name += std::isalnum(c) ? static_cast<char>(c) : '_';
  return name;
}

void MusicMaker::Work() {
  for (const Track& track : tracks_) made_.push_back(Make(track));
  // Pairs with the acquire load in Done: a thread that sees true also sees the finished tracks and
  // notes.
  done_.store(true, std::memory_order_release);
}

Music MusicMaker::Make(const Track& track) {
  const std::string entry = EntryName(track.definition.name);
  const std::string where = cache_.PathOf(entry, track.key, ".bin").string();
  std::string payload, problem;
  switch (cache_.Load(entry, track.key, payload, problem)) {
    case CacheStore::Lookup::Hit: {
      std::vector<AudioClip> clips;
      // A hit counts only if it decodes to exactly one clip with this pattern's name and sample
      // rate. A clip stored at 44100 is rejected when 48000 is wanted, and the case then falls
      // through to be handled as damaged.
      if (DecodeClips(payload, clips) && clips.size() == 1 &&
          clips[0].name == track.definition.pattern.name && clips[0].sampleRate == sampleRate_) {
        notes_.emplace_back(LogLevel::Debug,
                            "music \"" + track.definition.name + "\" from " + where);
        return {track.definition.name, std::make_shared<AudioClip>(std::move(clips[0]))};
      }
      problem = "it does not hold the track's samples";
      [[fallthrough]];
    }
    case CacheStore::Lookup::Damaged:
      notes_.emplace_back(LogLevel::Warning,
                          "music cache: " + where + ": " + problem + "; synthesising it again");
      break;
    case CacheStore::Lookup::Miss:
      break;
  }
  auto clip =
      std::make_shared<AudioClip>(MusicSynth::Render(track.definition.pattern, sampleRate_));
  if (cache_.Enabled()) {
    std::string error;
    // A failed store costs only a note; the clip is still returned, and the next start has to
    // synthesise it again.
    if (!cache_.Store(entry, track.key, EncodeClips({clip.get()}), error)) {
      notes_.emplace_back(LogLevel::Warning,
                          "music cache: cannot keep \"" + track.definition.name + "\": " + error);
    }
  }
  return {track.definition.name, std::move(clip)};
}

std::vector<Music> MusicMaker::Take() {
  if (taken_) return {};
  if (!started_) {
    started_ = true;
    Work();  // asked for before the worker was started: made here
  }
  // Not joinable when the tracks were made just above on this thread.
  if (worker_.joinable()) worker_.join();
  taken_ = true;
  for (const auto& [level, line] : notes_) Log::Write(level, line);
  notes_.clear();
  return std::move(made_);
}

}  // namespace sv
