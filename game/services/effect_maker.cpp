/*
 * Renders each missing sound effect once, on the worker or on the thread that asks for it. A claim
 * taken under the mutex decides who renders, the rendering itself runs unlocked, and the finished
 * clip is published under the lock. Whoever finishes the last clip also stores the whole set in
 * the cache.
 */
#include "game/services/effect_maker.h"

#include <memory>

#include "engine/audio/clip_codec.h"

namespace sv {

EffectMaker::EffectMaker(std::vector<SoundDesign> designs, std::vector<ClipRef> clips,
                         int sampleRate, CacheStore cache, uint64_t cacheKey, bool background)
    : designs_(std::move(designs)),
      sampleRate_(sampleRate),
      cache_(std::move(cache)),
      cacheKey_(cacheKey),
      clips_(std::move(clips)) {
  clips_.resize(designs_.size());
  // Clips handed in count as claimed, so nobody renders them again: five designs with two clips
  // given leave left_ at 3.
  for (const ClipRef& clip : clips_) {
    claimed_.push_back(clip != nullptr);
    if (!clip) ++left_;
  }
  if (left_ == 0) {
    Keep();
  } else if (background) {
    worker_ = std::thread([this] { Work(); });
  }
}

EffectMaker::~EffectMaker() {
  if (worker_.joinable()) worker_.join();
}

void EffectMaker::Work() {
  for (size_t i = 0; i < designs_.size(); ++i) {
    {
      std::lock_guard lock(mutex_);
      if (claimed_[i]) continue;
      claimed_[i] = true;
    }
    Make(i);
  }
}

void EffectMaker::Make(size_t i) {
  auto clip = std::make_shared<const AudioClip>(SoundSynth::Render(designs_[i], sampleRate_));
  bool last = false;
  {
    std::lock_guard lock(mutex_);
    clips_[i] = std::move(clip);
    last = --left_ == 0;
  }
  made_.notify_all();
  if (last) Keep();
}

void EffectMaker::Keep() {
  std::string error;
  bool failed = false;
  if (cache_.Enabled()) {
    std::vector<const AudioClip*> kept;
    // Read without the lock: Keep runs only once left_ is 0, when no thread writes to clips_ any
    // more.
    for (const ClipRef& clip : clips_) kept.push_back(clip.get());
    failed = !cache_.Store(kCacheEntry, cacheKey_, EncodeClips(kept), error);
  }
  std::lock_guard lock(mutex_);
  if (failed)
    notes_.emplace_back(LogLevel::Warning, "sound cache: cannot keep the effects: " + error);
  // Set even when storing failed, since the clips themselves are usable.
  kept_ = true;
}

ClipRef EffectMaker::Get(size_t i) {
  std::unique_lock lock(mutex_);
  if (i >= clips_.size()) return nullptr;
  if (!claimed_[i]) {
    claimed_[i] = true;
    // Make locks the same mutex, so holding it here would deadlock.
    lock.unlock();
    Make(i);
    lock.lock();
  }
  // Returns at once for a clip already made; otherwise another thread has claimed it and will
  // signal.
  made_.wait(lock, [&] { return clips_[i] != nullptr; });
  return clips_[i];
}

ClipRef EffectMaker::IfMade(size_t i) {
  std::lock_guard lock(mutex_);
  return i < clips_.size() ? clips_[i] : nullptr;
}

bool EffectMaker::Done() {
  std::lock_guard lock(mutex_);
  return kept_;
}

void EffectMaker::TakeNotes() {
  std::vector<std::pair<LogLevel, std::string>> notes;
  {
    std::lock_guard lock(mutex_);
    notes.swap(notes_);
  }
  for (const auto& [level, line] : notes) Log::Write(level, line);
}

}  // namespace sv
