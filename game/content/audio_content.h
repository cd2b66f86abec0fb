#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/sound_library.h"
#include "engine/cache/cache_store.h"
#include "game/services/sound_effect.h"

namespace sv {

class ContentDir;
class AudioManager;
class EffectMaker;
class MusicMaker;
class Scene;

// The audio manager's scene data: every effect and piece of music, synthesised from
// data/sounds.json and data/music.json.
struct AudioContent {
  float sfxMasterVolume = 0.0f;
  float musicMasterVolume = 0.0f;
  std::vector<SoundEffect> sfxList;
  std::vector<Music> musicList;
  // Music still being made on a worker thread; the manager adds it to its list when done.
  std::shared_ptr<MusicMaker> pendingMusic;
  // Effects still being made (their entries' clips are null); the manager fills them in.
  std::shared_ptr<EffectMaker> pendingEffects;

  struct LoadOptions {
    // Where synthesised clips are kept between runs, keyed by the data files' bytes and the
    // sample rate; off by default.
    CacheStore cache;
    // Music is made on a worker thread (pendingMusic) instead of before Load returns.
    bool musicInBackground = false;
    // Only the menu's effects are made before Load returns; the others follow beside the game
    // (pendingEffects), unless the cache holds them all.
    bool effectsInBackground = false;
  };

  // Loads both files from the data folder and renders them; a bad file is a ContentError
  // naming it, the entry and the field.
  static AudioContent Load(const ContentDir& dir, int sampleRate);
  static AudioContent Load(const ContentDir& dir, int sampleRate, const LoadOptions& options);

  // Creates the manager's scene object with these lists as its scene data.
  AudioManager* CreateManager(Scene& scene) const;
};

}  // namespace sv
