#pragma once
#include <condition_variable>
#include <cstdint>
#include <mutex>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "engine/audio/sound_synth.h"
#include "engine/cache/cache_store.h"
#include "engine/core/log.h"

namespace sv {

// Makes the sound effects the game does not need at once, so that synthesis stays off the way
// to the first frame. With `background` a worker renders them in list order while the game
// starts; without it (one usable core), each is rendered when it is first asked for. An effect
// asked for before it is made is rendered on the spot by the caller, or waited for when the
// worker is already at it: it always plays when asked, never later and never not at all.
// Once every clip is there they are kept in the cache together. The worker touches nothing of
// the engine (not even the log); its log lines are written by TakeNotes on the game's thread.
class EffectMaker {
 public:
  // `clips` has one entry per design: the clips made already, null for those still to make.
  EffectMaker(std::vector<SoundDesign> designs, std::vector<ClipRef> clips, int sampleRate,
              CacheStore cache, uint64_t cacheKey, bool background);
  ~EffectMaker();  // waits for the worker
  EffectMaker(const EffectMaker&) = delete;
  EffectMaker& operator=(const EffectMaker&) = delete;

  // The clip of effect `i`, made now if it is not yet.
  ClipRef Get(size_t i);
  // The clip of effect `i` if it is made, else null; never waits.
  ClipRef IfMade(size_t i);
  // True once every clip is made and kept.
  bool Done();
  // Writes the log lines gathered so far.
  void TakeNotes();

  // The cache entry the effects are kept under.
  static constexpr const char* kCacheEntry = "sounds";

 private:
  void Work();
  void Make(size_t i);
  void Keep();

  std::vector<SoundDesign> designs_;
  int sampleRate_;
  CacheStore cache_;
  uint64_t cacheKey_;
  std::mutex mutex_;
  std::condition_variable made_;
  std::vector<ClipRef> clips_;
  std::vector<bool> claimed_;
  size_t left_ = 0;
  bool kept_ = false;
  std::vector<std::pair<LogLevel, std::string>> notes_;
  std::thread worker_;  // last: started once everything it uses exists
};

}  // namespace sv
