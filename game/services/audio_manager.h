#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_channel.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/core/single_instance.h"
#include "game/services/sound_effect.h"

namespace sv {

class EffectMaker;
class MusicMaker;

// Plays every sound of the game by name: each effect on a channel of its own, the music
// on two channels that fade and cross-fade. One instance lives for the whole game; a
// later copy (from a reloaded scene) destroys its own object at creation. The mute
// flags live in the profile ("SFXMuted", "MusicMuted") and are read at every play.
class AudioManager : public Component, public SingleInstance<AudioManager> {
 public:
  // Scene data.
  float sfxMasterVolume = 0.0f;
  float musicMasterVolume = 0.0f;
  std::vector<Music> musicList;
  std::vector<SoundEffect> sfxList;
  // Music still being made when the manager wakes. Its tracks join musicList on the first
  // frame after they are done, or at once (waiting for them) when one is asked for earlier.
  std::shared_ptr<MusicMaker> pendingMusic;
  // Effects still being made when the manager wakes: the entries of sfxList with no clip, by
  // their place in the list. Each gets its clip on the first frame after it is made, or at
  // once (made on the spot if need be) when it is played earlier.
  std::shared_ptr<EffectMaker> pendingEffects;

  void Awake() override;
  void Update() override;

  void PlaySFX(const std::string& _name);
  void StopSFX(const std::string& _name);
  void PlayMusic(const std::string& _name);
  void PlayMusicWithFade(const std::string& _musicName, float _transitionTime);
  void PlayMusicWithCrossFade(const std::string& _musicName, float _transitionTime);
  void StopMusicWithFade(float _transitionTime);
  // Calls off every music fade still running, then plays the named music as PlayMusic does.
  // A revived run uses it: the fade-out of the death waited through the frozen game and would
  // otherwise stop the music again as soon as time runs.
  void ResumeMusic(const std::string& _name);
  void SetSFXVolume(float _volume);
  void SetMusicVolume(float _volume);
  void SetSFXMute(bool _b);
  void SetMusicMute(bool _b);
  bool IsSFXMuted() const;
  bool IsMusicMuted() const;
  // Holds every sound where it is, the music and the effects still ringing, or lets them all go
  // on from there (a paused run). Works with or without a manager.
  static void SetPaused(bool paused);
  static bool IsPaused();

  // A quiet loop under the menu and the game-over screen, on the active music channel: it fades
  // in over `_fadeIn` real seconds, or carries on if it is playing there already. Music still
  // being made starts once it is done: nothing waits for it. The music mute holds it at 0.
  void PlayAmbient(const std::string& _name, float _fadeIn);
  // Fades the loop out over `_fadeOut` real seconds and stops it; music that takes the channel
  // over meanwhile is left alone.
  void StopAmbient(float _fadeOut);
  bool AmbientPlaying() const;

  // The player's own levels, 0..1, stored in the profile ("MusicVolume", "SFXVolume"; 1 when
  // absent). They scale the scene's master volumes, so the mix keeps its balance and headroom.
  static float MusicLevel();
  static float SFXLevel();
  void SetMusicLevel(float _level);
  void SetSFXLevel(float _level);

  // The music channels, for the debug overlay and tests.
  AudioChannel* musicSource() const { return musicSource_.get(); }
  AudioChannel* musicSource2() const { return musicSource2_.get(); }
  AudioChannel* ActiveMusicSource() const;
  bool firstMusicSourceIsPlaying() const { return firstMusicSourceIsPlaying_; }

 private:
  SoundEffect* FindSFX(const std::string& name);
  const Music* FindMusic(const std::string& name);
  // Adds the pending music to the list and uploads its clips.
  void TakePendingMusic();
  // Gives the effect its clip, made now when `wait`; false when it has none yet.
  bool AttachClip(SoundEffect& effect, bool wait);
  // Attaches every effect made since the last frame; lets the maker go once all are there.
  void AttachMadeEffects();
  // The channel of an effect that exists; logs and gives null otherwise.
  AudioChannel* EffectChannel(const std::string& name);

  Routine UpdateMusicWithFade(AudioChannel* channel, Music music, float transitionTime);
  Routine UpdateMusicWithCrossFade(AudioChannel* oldChannel, AudioChannel* newChannel,
                                   float transitionTime);
  Routine FadeOutMusic(AudioChannel* channel, float transitionTime);
  // Moves a channel's volume to `to` over `seconds` of real time while it holds `clip`; stops
  // it at the end with `stop`.
  Routine FadeAmbient(AudioChannel* channel, ClipRef clip, float to, float seconds, bool stop);
  void StartAmbient();

  std::vector<std::unique_ptr<AudioChannel>> effectChannels_;
  std::unique_ptr<AudioChannel> musicSource_;
  std::unique_ptr<AudioChannel> musicSource2_;
  bool firstMusicSourceIsPlaying_ = false;
  // The master volumes the scene gave, before the player's levels.
  float sceneSfxVolume_ = 0.0f;
  float sceneMusicVolume_ = 0.0f;
  std::string ambientWanted_;  // asked for while the music was still being made
  float ambientFadeIn_ = 0.0f;
  ClipRef ambientClip_;  // the loop last started
  int updates_ = 0;      // frames seen while sound was pending
};

}  // namespace sv
