/*
 * Makes the game's sounds from their JSON descriptions and hands them to an AudioManager. Load
 * reads both libraries, turning a loader's message into a ContentError, and passes them to
 * Synthesize, which renders every clip in memory at the given sample rate. CreateManager then
 * copies the finished lists and master volumes into a new manager in the scene.
 */
#include "game/services/audio_content.h"

#include <memory>
#include <thread>

#include "engine/audio/music_synth.h"
#include "engine/audio/sound_synth.h"
#include "engine/core/scene.h"
#include "game/content/content_dir.h"
#include "game/content/content_error.h"
#include "game/services/audio_manager.h"

namespace sv {
namespace {

constexpr const char* kSoundsFile = "sounds.json";
constexpr const char* kMusicFile = "music.json";

// The loaders' messages start with the file name; ContentError adds it again.
[[noreturn]] void ThrowContentError(const std::string& file, const std::string& message) {
  const std::string prefix = file + ": ";
  // True only when the message begins with the file name: for file "a.json", "a.json: no name" is
  // cut to "no name", and any other message passes whole.
  const bool prefixed = message.rfind(prefix, 0) == 0;
  throw ContentError(file, "", prefixed ? message.substr(prefix.size()) : message);
}

}  // namespace

AudioContent AudioContent::Synthesize(const SoundLibrary& sounds, const MusicLibrary& music,
                                      int sampleRate) {
  AudioContent content;
  content.sfxMasterVolume = sounds.sfxMasterVolume;
  content.musicMasterVolume = music.musicMasterVolume;
  // The effects are made beside the music, which takes longest.
  std::thread effects([&] {
    for (const SoundDefinition& definition : sounds.sounds) {
      SoundEffect effect;
      effect.name = definition.name;
      effect.clip = std::make_shared<AudioClip>(SoundSynth::Render(definition.design, sampleRate));
      effect.volume = definition.volume;
      effect.minPitch = definition.minPitch;
      effect.maxPitch = definition.maxPitch;
      effect.loop = definition.loop;
      content.sfxList.push_back(std::move(effect));
    }
  });
  // Runs while the worker renders the effects. The two share content without a lock because the
  // worker touches only sfxList and this loop only musicList; keep it so when adding fields.
  for (const MusicDefinition& definition : music.music) {
    Music track;
    track.name = definition.name;
    track.clip = std::make_shared<AudioClip>(MusicSynth::Render(definition.pattern, sampleRate));
    content.musicList.push_back(std::move(track));
  }
  // The worker writes into content by reference, so it has to finish before content is returned.
  effects.join();
  return content;
}

AudioContent AudioContent::Load(const ContentDir& dir, int sampleRate) {
  SoundLibrary sounds;
  const std::string soundsPath = dir.PathOf(kSoundsFile).string();
  // The loaders report failure by a non-empty message; an empty one means the library was filled.
  if (std::string error = LoadSoundLibrary(soundsPath, sounds); !error.empty()) {
    ThrowContentError(soundsPath, error);
  }
  MusicLibrary music;
  const std::string musicPath = dir.PathOf(kMusicFile).string();
  if (std::string error = LoadMusicLibrary(musicPath, music); !error.empty()) {
    ThrowContentError(musicPath, error);
  }
  return Synthesize(sounds, music, sampleRate);
}

AudioManager* AudioContent::CreateManager(Scene& scene) const {
  // The lists are in place before the manager wakes and makes its channels.
  Scene::BuildScope build(scene);
  AudioManager* manager = scene.Create("AudioManager")->AddComponent<AudioManager>();
  manager->sfxMasterVolume = sfxMasterVolume;
  manager->musicMasterVolume = musicMasterVolume;
  // Copied, not moved, so the same content can supply another manager later.
  manager->sfxList = sfxList;
  manager->musicList = musicList;
  return manager;
}

}  // namespace sv
