#pragma once
#include <atomic>
#include <cstdint>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/sound_library.h"
#include "engine/cache/cache_store.h"
#include "engine/core/log.h"
#include "game/services/sound_effect.h"

namespace sv {

// Makes the game's music on a worker thread while the game starts: each track comes from the
// cache when it holds it, otherwise it is synthesised and kept there. The worker touches
// nothing of the engine (not even the log); the finished tracks and its log lines are handed
// over on the thread that calls Take.
class MusicMaker {
 public:
  struct Track {
    MusicDefinition definition;
    uint64_t key = 0;  // the cache key of the track's clip
  };

  // Starts the worker at once, or with `startNow` false when Start (or Take) is called: on a
  // single core the worker would only slow the way to the first frame.
  MusicMaker(std::vector<Track> tracks, int sampleRate, CacheStore cache, bool startNow = true);
  ~MusicMaker();  // waits for the worker
  MusicMaker(const MusicMaker&) = delete;
  MusicMaker& operator=(const MusicMaker&) = delete;

  // Starts the worker if it has not started yet.
  void Start();
  // True once every track is made (Take will not wait).
  bool Done() const { return done_.load(std::memory_order_acquire); }
  // Waits for the worker, writes its log lines and gives the tracks, in the library's order.
  // Only the first call gives them; later calls give nothing.
  std::vector<Music> Take();

  // The cache entry a track's clip is kept under.
  static std::string EntryName(const std::string& trackName);

 private:
  void Work();
  Music Make(const Track& track);

  std::vector<Track> tracks_;
  int sampleRate_;
  CacheStore cache_;
  std::vector<Music> made_;
  std::vector<std::pair<LogLevel, std::string>> notes_;
  std::atomic<bool> done_{false};
  bool taken_ = false;
  bool started_ = false;
  std::thread worker_;  // last: started once everything it uses exists
};

}  // namespace sv
