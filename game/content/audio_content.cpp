#include "game/content/audio_content.h"

#include <algorithm>
#include <filesystem>
#include <memory>
#include <thread>

#if defined(__linux__)
#include <sched.h>
#endif

#include "engine/audio/clip_codec.h"
#include "engine/audio/sound_synth.h"
#include "engine/cache/content_hash.h"
#include "engine/core/log.h"
#include "engine/core/parallel_for.h"
#include "engine/core/scene.h"
#include "engine/data/data_file.h"
#include "game/content/content_dir.h"
#include "game/services/audio_manager.h"
#include "game/services/effect_maker.h"
#include "game/services/music_maker.h"

namespace sv {
namespace {

constexpr const char* kSoundsFile = "sounds.json";
constexpr const char* kMusicFile = "music.json";
constexpr const char* kEffectsEntry = EffectMaker::kCacheEntry;
// Effects the menu plays: made before the first frame, the rest follow beside the game.
constexpr std::string_view kMenuEffectPrefix = "UI_";
// Part of every sound cache key: raise it when the kept bytes change their layout.
constexpr uint64_t kClipCacheFormat = 2;  // 2: 16-bit samples
constexpr size_t kSynthThreads = 8;

uint64_t ClipKey(std::string_view what, std::string_view source, int sampleRate) {
  return ContentHash()
      .Add(kClipCacheFormat)
      .Add(what)
      .Add(source)
      .Add(static_cast<uint64_t>(sampleRate))
      .Value();
}

// Every effect rendered side by side; each clip depends only on its own design.
std::vector<AudioClip> RenderEffects(const SoundLibrary& sounds, int sampleRate) {
  std::vector<AudioClip> clips(sounds.sounds.size());
  ParallelFor(clips.size(), kSynthThreads, [&](size_t i) {
    clips[i] = SoundSynth::Render(sounds.sounds[i].design, sampleRate);
  });
  return clips;
}

bool MatchesLibrary(const std::vector<AudioClip>& clips, const SoundLibrary& sounds,
                    int sampleRate) {
  if (clips.size() != sounds.sounds.size()) return false;
  for (size_t i = 0; i < clips.size(); ++i) {
    if (clips[i].name != sounds.sounds[i].design.name || clips[i].sampleRate != sampleRate)
      return false;
  }
  return true;
}

// Cores this process may run on (its affinity, not the whole machine).
size_t UsableCores() {
#if defined(__linux__)
  cpu_set_t set;
  if (sched_getaffinity(0, sizeof(set), &set) == 0) return static_cast<size_t>(CPU_COUNT(&set));
#endif
  return std::max(1u, std::thread::hardware_concurrency());
}

// The effects from the cache when it holds them all.
bool CachedEffects(const SoundLibrary& sounds, uint64_t key, int sampleRate,
                   const CacheStore& cache, std::vector<AudioClip>& clips) {
  std::string payload, problem;
  const std::string where = cache.PathOf(kEffectsEntry, key, ".bin").string();
  switch (cache.Load(kEffectsEntry, key, payload, problem)) {
    case CacheStore::Lookup::Hit: {
      if (DecodeClips(payload, clips) && MatchesLibrary(clips, sounds, sampleRate)) {
        Log::Debug("sound effects from " + where);
        return true;
      }
      problem = "it does not hold the sound list's clips";
      [[fallthrough]];
    }
    case CacheStore::Lookup::Damaged:
      Log::Warning("sound cache: " + where + ": " + problem + "; synthesising the effects again");
      break;
    case CacheStore::Lookup::Miss:
      break;
  }
  clips.clear();
  return false;
}

// The effects from the cache, else rendered now (and kept).
std::vector<AudioClip> EffectClips(const SoundLibrary& sounds, uint64_t key, int sampleRate,
                                   const CacheStore& cache) {
  std::vector<AudioClip> clips;
  if (CachedEffects(sounds, key, sampleRate, cache, clips)) return clips;
  clips = RenderEffects(sounds, sampleRate);
  if (cache.Enabled()) {
    std::vector<const AudioClip*> kept;
    for (const AudioClip& clip : clips) kept.push_back(&clip);
    std::string error;
    if (!cache.Store(kEffectsEntry, key, EncodeClips(kept), error)) {
      Log::Warning("sound cache: cannot keep the effects: " + error);
    }
  }
  return clips;
}

// The menu's effects rendered now; the others are left to a maker that follows the game.
std::shared_ptr<EffectMaker> StartEffects(const SoundLibrary& sounds, uint64_t key, int sampleRate,
                                          const CacheStore& cache, bool background,
                                          std::vector<ClipRef>& clips) {
  clips.assign(sounds.sounds.size(), nullptr);
  std::vector<size_t> menu;
  for (size_t i = 0; i < sounds.sounds.size(); ++i) {
    if (sounds.sounds[i].name.starts_with(kMenuEffectPrefix)) menu.push_back(i);
  }
  ParallelFor(menu.size(), kSynthThreads, [&](size_t m) {
    const size_t i = menu[m];
    clips[i] =
        std::make_shared<const AudioClip>(SoundSynth::Render(sounds.sounds[i].design, sampleRate));
  });
  std::vector<SoundDesign> designs;
  for (const SoundDefinition& sound : sounds.sounds) designs.push_back(sound.design);
  return std::make_shared<EffectMaker>(std::move(designs), clips, sampleRate, cache, key,
                                       background);
}

std::vector<ClipRef> Shared(std::vector<AudioClip> clips) {
  std::vector<ClipRef> shared;
  for (AudioClip& clip : clips)
    shared.push_back(std::make_shared<const AudioClip>(std::move(clip)));
  return shared;
}

// The list's entries; a null clip is one still being made.
std::vector<SoundEffect> EffectList(const SoundLibrary& sounds, const std::vector<ClipRef>& clips) {
  std::vector<SoundEffect> list;
  for (size_t i = 0; i < sounds.sounds.size(); ++i) {
    const SoundDefinition& definition = sounds.sounds[i];
    SoundEffect effect;
    effect.name = definition.name;
    effect.clip = clips[i];
    effect.volume = definition.volume;
    effect.minPitch = definition.minPitch;
    effect.maxPitch = definition.maxPitch;
    effect.loop = definition.loop;
    list.push_back(std::move(effect));
  }
  return list;
}

}  // namespace

AudioContent AudioContent::Load(const ContentDir& dir, int sampleRate) {
  return Load(dir, sampleRate, LoadOptions());
}

AudioContent AudioContent::Load(const ContentDir& dir, int sampleRate, const LoadOptions& options) {
  // The bytes are kept: they key the synthesised clips in the cache.
  const std::string soundsPath = dir.PathOf(kSoundsFile).string();
  const std::string soundsBytes = ReadDataFile(soundsPath, soundsPath);
  const SoundLibrary sounds = ParseSoundLibrary(soundsBytes, soundsPath);
  const std::string musicPath = dir.PathOf(kMusicFile).string();
  const std::string musicBytes = ReadDataFile(musicPath, musicPath);
  const MusicLibrary music = ParseMusicLibrary(musicBytes, musicPath);

  AudioContent content;
  content.sfxMasterVolume = sounds.sfxMasterVolume;
  content.musicMasterVolume = music.musicMasterVolume;
  std::vector<MusicMaker::Track> tracks;
  for (const MusicDefinition& definition : music.music) {
    tracks.push_back({definition, ClipKey("music " + definition.name, musicBytes, sampleRate)});
  }
  const bool severalCores = UsableCores() > 1;
  std::error_code ec;
  const bool musicCached =
      options.cache.Enabled() && std::all_of(tracks.begin(), tracks.end(), [&](const auto& t) {
        return std::filesystem::exists(
            options.cache.PathOf(MusicMaker::EntryName(t.definition.name), t.key, ".bin"), ec);
      });
  auto maker = std::make_shared<MusicMaker>(std::move(tracks), sampleRate, options.cache, false);
  const uint64_t effectsKey = ClipKey("effects", soundsBytes, sampleRate);
  std::vector<AudioClip> cached;
  if (!options.effectsInBackground) {
    // The music starts first: it takes longest, and the effects are made beside it.
    maker->Start();
    content.sfxList =
        EffectList(sounds, Shared(EffectClips(sounds, effectsKey, sampleRate, options.cache)));
  } else if (CachedEffects(sounds, effectsKey, sampleRate, options.cache, cached)) {
    content.sfxList = EffectList(sounds, Shared(std::move(cached)));
  } else {
    std::vector<ClipRef> clips;
    content.pendingEffects =
        StartEffects(sounds, effectsKey, sampleRate, options.cache, severalCores, clips);
    content.sfxList = EffectList(sounds, clips);
  }
  // Read from the cache, the music is quick and starts at once. Synthesised in the background,
  // it waits for the first frame (the manager starts it then): its threads would only slow the
  // way there, and the menu's quiet loop fades in anyway.
  if (severalCores && musicCached) maker->Start();
  if (options.musicInBackground) {
    content.pendingMusic = std::move(maker);
  } else {
    content.musicList = maker->Take();
  }
  return content;
}

AudioManager* AudioContent::CreateManager(Scene& scene) const {
  // The lists are in place before the manager wakes and makes its channels.
  Scene::BuildScope build(scene);
  AudioManager* manager = scene.Create("AudioManager")->AddComponent<AudioManager>();
  manager->sfxMasterVolume = sfxMasterVolume;
  manager->musicMasterVolume = musicMasterVolume;
  manager->sfxList = sfxList;
  manager->musicList = musicList;
  manager->pendingMusic = pendingMusic;
  manager->pendingEffects = pendingEffects;
  return manager;
}

}  // namespace sv
