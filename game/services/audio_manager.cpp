/*
 * Plays effects and music by name. Awake gives every effect a channel and makes two music
 * channels, one of them active at a time; a cross-fade swaps their roles. Clips may still be in
 * the making at that point: Update collects them as they finish, and a play request that comes
 * sooner fetches its clip at once. Fades are routines that step a channel's volume each frame.
 * Every volume derives from the scene's master volumes times the player's stored levels, with the
 * mute flags read from the profile.
 */
#include "game/services/audio_manager.h"

#include <algorithm>
#include <cmath>

#include "engine/audio/audio.h"
#include "engine/core/log.h"
#include "engine/core/scene.h"
#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "game/names/profile_keys.h"
#include "game/services/effect_maker.h"
#include "game/services/music_maker.h"

namespace sv {
namespace {

void WarnNoEffect(const std::string& name) {
  Log::Warning("Sound Effect named '" + name + "' not found!");
}

void WarnNoMusic(const std::string& name) {
  Log::Warning("Music named '" + name + "' not found!");
}

}  // namespace

void AudioManager::Awake() {
  if (!ClaimInstance(*this)) return;
  // The scene's values are kept apart so that a new level always scales the original. With a scene
  // volume of 0.8 and a level of 0.5 the master is 0.4; raising the level to 1 gives 0.8 again.
  sceneSfxVolume_ = sfxMasterVolume;
  sceneMusicVolume_ = musicMasterVolume;
  sfxMasterVolume = sceneSfxVolume_ * SFXLevel();
  musicMasterVolume = sceneMusicVolume_ * MusicLevel();

  for (SoundEffect& effect : sfxList) {
    effectChannels_.push_back(Audio::CreateChannel());
    AudioChannel* channel = effectChannels_.back().get();
    // A plain pointer: effectChannels_ owns the channel and, holding it by unique_ptr, can grow
    // without moving it.
    effect.source = channel;
    // An entry still being made gets its channel now and its clip later, through AttachClip.
    if (effect.clip) {
      Audio::UploadClip(effect.clip);
      channel->SetClip(effect.clip);
    }
    channel->SetVolume(sfxMasterVolume * effect.volume);
    channel->SetPitch(effect.GetRandomPitch(engine().cosmetic));
    channel->SetLoop(effect.loop);
  }
  musicSource_ = Audio::CreateChannel();
  musicSource2_ = Audio::CreateChannel();
  musicSource_->SetLoop(true);
  musicSource2_->SetLoop(true);
  for (const Music& music : musicList) Audio::UploadClip(music.clip);
}

void AudioManager::Update() {
  // Not on the first frame, which the game puts up as soon as it can: uploading a minute of
  // music takes a while, and the menu plays none.
  if ((!pendingMusic && !pendingEffects) || updates_++ == 0) return;
  if (pendingMusic) pendingMusic->Start();  // it waited for the first frame on a single core
  if (pendingEffects) AttachMadeEffects();
  // Taken here only once it is done, so no frame stalls on it; FindMusic is the one that takes it
  // early and waits.
  if (pendingMusic && pendingMusic->Done()) TakePendingMusic();
}

bool AudioManager::AttachClip(SoundEffect& effect, bool wait) {
  if (effect.clip) return true;
  if (!pendingEffects) return false;
  // The maker knows effects by their place in sfxList, so `effect` must be an element of that
  // vector, not a copy, and the order must not change while effects are pending.
  const size_t index = static_cast<size_t>(&effect - sfxList.data());
  effect.clip = wait ? pendingEffects->Get(index) : pendingEffects->IfMade(index);
  if (!effect.clip) return false;
  Audio::UploadClip(effect.clip);
  if (effect.source) effect.source->SetClip(effect.clip);
  return true;
}

void AudioManager::AttachMadeEffects() {
  bool all = true;
  // AttachClip stands before `all` on purpose: the other way round, the first effect without a
  // clip would short-circuit the rest of the list.
  for (SoundEffect& effect : sfxList) all = AttachClip(effect, false) && all;
  pendingEffects->TakeNotes();
  if (all && pendingEffects->Done()) pendingEffects.reset();
}

void AudioManager::TakePendingMusic() {
  // Moving the maker out leaves pendingMusic null, so the tracks are taken once and FindMusic's
  // second search cannot come back here.
  std::shared_ptr<MusicMaker> maker = std::move(pendingMusic);
  for (Music& music : maker->Take()) {
    Audio::UploadClip(music.clip);
    musicList.push_back(std::move(music));
  }
  if (!ambientWanted_.empty()) StartAmbient();
}

SoundEffect* AudioManager::FindSFX(const std::string& name) {
  for (SoundEffect& effect : sfxList) {
    if (effect.name == name) return &effect;
  }
  return nullptr;
}

// Searches the list, then takes any pending music and searches once more. The pointer returned
// points into musicList, so it holds only until the list grows.
const Music* AudioManager::FindMusic(const std::string& name) {
  for (const Music& music : musicList) {
    if (music.name == name) return &music;
  }
  if (!pendingMusic) return nullptr;
  // Asked for before it was done: the piece is worth the wait.
  TakePendingMusic();
  return FindMusic(name);
}

AudioChannel* AudioManager::ActiveMusicSource() const {
  // The flag starts false, so musicSource2_ is the active channel until the first cross-fade.
  return firstMusicSourceIsPlaying_ ? musicSource_.get() : musicSource2_.get();
}

bool AudioManager::IsSFXMuted() const {
  return Prefs::GetInt(profile_keys::kSFXMuted, 0) == 1;
}

bool AudioManager::IsMusicMuted() const {
  return Prefs::GetInt(profile_keys::kMusicMuted, 0) == 1;
}

AudioChannel* AudioManager::EffectChannel(const std::string& name) {
  SoundEffect* effect = FindSFX(name);
  if (!effect) {
    WarnNoEffect(name);
    return nullptr;
  }
  if (!effect->source) {
    // Channels are made at start-up; an entry added to the list later has none.
    Log::Warning("Sound Effect named '" + name + "' has no channel: it was added after start-up");
  }
  return effect->source;
}

void AudioManager::PlaySFX(const std::string& _name) {
  AudioChannel* channel = EffectChannel(_name);
  if (!channel) return;
  // EffectChannel has just found this name, so the search cannot give null.
  SoundEffect& effect = *FindSFX(_name);
  // Asked for before it was made: it is made now, so the sound is never missed.
  AttachClip(effect, true);
  // A muted effect still plays, at volume 0, so unmuting can bring a running loop back.
  channel->SetVolume(IsSFXMuted() ? 0.0f : effect.volume * sfxMasterVolume);
  channel->SetPitch(effect.GetRandomPitch(engine().cosmetic));
  if (!effect.loop) {
    // Heard at channel volume x volume: volume x volume x sfxMasterVolume.
    channel->PlayOneShot(effect.clip, effect.volume);
  } else {
    channel->SetClip(effect.clip);
    channel->Play();
  }
}

void AudioManager::StopSFX(const std::string& _name) {
  if (AudioChannel* channel = EffectChannel(_name)) channel->Stop();
}

void AudioManager::PlayMusic(const std::string& _name) {
  AudioChannel* channel = ActiveMusicSource();
  const Music* music = FindMusic(_name);
  if (!music) {
    WarnNoMusic(_name);
    return;
  }
  channel->SetClip(music->clip);
  channel->SetVolume(IsMusicMuted() ? 0.0f : musicMasterVolume);
  channel->Play();
}

void AudioManager::PlayMusicWithFade(const std::string& _musicName, float _transitionTime) {
  AudioChannel* channel = ActiveMusicSource();
  const Music* music = FindMusic(_musicName);
  if (!music) {
    WarnNoMusic(_musicName);
    return;
  }
  // The routine outlives this call and takes the track by value, so a musicList that grows
  // meanwhile does no harm.
  StartRoutine(UpdateMusicWithFade(channel, *music, _transitionTime));
}

void AudioManager::PlayMusicWithCrossFade(const std::string& _musicName, float _transitionTime) {
  AudioChannel* oldChannel = ActiveMusicSource();
  // With the flag false, musicSource2_ fades out and musicSource_ comes in; after the flip
  // ActiveMusicSource gives the incoming channel to later calls.
  AudioChannel* newChannel = firstMusicSourceIsPlaying_ ? musicSource2_.get() : musicSource_.get();
  firstMusicSourceIsPlaying_ = !firstMusicSourceIsPlaying_;
  const Music* music = FindMusic(_musicName);
  if (!music) {
    WarnNoMusic(_musicName);
    return;
  }
  newChannel->SetClip(music->clip);
  newChannel->Play();
  StartRoutine(UpdateMusicWithCrossFade(oldChannel, newChannel, _transitionTime));
}

void AudioManager::StopMusicWithFade(float _transitionTime) {
  StartRoutine(FadeOutMusic(ActiveMusicSource(), _transitionTime));
}

void AudioManager::SetPaused(bool paused) {
  Audio::SetPaused(paused);
}

bool AudioManager::IsPaused() {
  return Audio::Paused();
}

void AudioManager::ResumeMusic(const std::string& _name) {
  // The fades are the only routines the manager runs.
  StopAllRoutines();
  PlayMusic(_name);
}

// Fades out, swaps the clip and fades in, each half lasting transitionTime, so the whole takes
// twice that. It counts game time and stands still while the game is frozen. The master volume is
// read anew each frame, so a changed level is followed: with master 0.8 and 2 seconds, the
// fade-out is at 0.6 after half a second. A time of 0 skips both loops and so never divides by it.
Routine AudioManager::UpdateMusicWithFade(AudioChannel* channel, Music music,
                                          float transitionTime) {
  if (!channel->IsPlaying()) channel->Play();
  if (!IsMusicMuted()) {
    for (float t = 0.0f; t < transitionTime; t += engine().time.deltaTime) {
      channel->SetVolume((1.0f - t / transitionTime) * musicMasterVolume);
      co_await NextFrame{};
    }
  }
  channel->Stop();
  channel->SetClip(music.clip);
  channel->Play();
  if (IsMusicMuted()) co_return;
  for (float t = 0.0f; t < transitionTime; t += engine().time.deltaTime) {
    channel->SetVolume((t / transitionTime) * musicMasterVolume);
    co_await NextFrame{};
  }
  // The volume stays at the last value set, just below musicMasterVolume.
}

Routine AudioManager::UpdateMusicWithCrossFade(AudioChannel* oldChannel, AudioChannel* newChannel,
                                               float transitionTime) {
  if (IsMusicMuted()) {
    oldChannel->Stop();
    co_return;
  }
  // These two volumes run from 0 to 1, not scaled by musicMasterVolume.
  for (float t = 0.0f; t < transitionTime; t += engine().time.deltaTime) {
    oldChannel->SetVolume(1.0f - t / transitionTime);
    newChannel->SetVolume(t / transitionTime);
    co_await NextFrame{};
  }
  // The old channel is stopped only after its fade, which leaves it free for the next cross-fade.
  oldChannel->Stop();
}

Routine AudioManager::FadeOutMusic(AudioChannel* channel, float transitionTime) {
  if (IsMusicMuted()) {
    channel->Stop();
    co_return;
  }
  for (float t = 0.0f; t < transitionTime; t += engine().time.deltaTime) {
    channel->SetVolume((1.0f - t / transitionTime) * musicMasterVolume);
    co_await NextFrame{};
  }
  channel->Stop();
}

void AudioManager::PlayAmbient(const std::string& _name, float _fadeIn) {
  ambientWanted_ = _name;
  ambientFadeIn_ = _fadeIn;
  // Searched directly because FindMusic would wait for music still being made.
  for (const Music& music : musicList) {
    if (music.name == _name) return StartAmbient();
  }
  // Not made yet: it starts as soon as it is. Without music on its way it is simply missing.
  if (!pendingMusic) StartAmbient();
}

void AudioManager::StartAmbient() {
  const std::string name = std::move(ambientWanted_);
  // A moved-from string has no certain content, and TakePendingMusic tests this one for emptiness.
  ambientWanted_.clear();
  const Music* music = nullptr;
  for (const Music& m : musicList) {
    if (m.name == name) {
      music = &m;
      break;
    }
  }
  if (!music) return WarnNoMusic(name);
  AudioChannel* channel = ActiveMusicSource();
  // The same loop already playing is left alone, neither restarted nor faded in again.
  if (channel->IsPlaying() && channel->Clip() == music->clip) return;
  // A fade still running (the death's fade-out) would stop the loop or pull its volume about.
  StopAllRoutines();
  channel->SetClip(music->clip);
  channel->SetVolume(0.0f);
  channel->Play();
  // Remembered so that AmbientPlaying can tell this loop from other music on the same channel.
  ambientClip_ = music->clip;
  if (!IsMusicMuted()) {
    StartRoutine(FadeAmbient(channel, music->clip, musicMasterVolume, ambientFadeIn_, false));
  }
}

void AudioManager::StopAmbient(float _fadeOut) {
  // Also drops a loop still waiting for its music, which would otherwise start after being called
  // off.
  ambientWanted_.clear();
  if (!AmbientPlaying()) return;
  StartRoutine(FadeAmbient(ActiveMusicSource(), ambientClip_, 0.0f, _fadeOut, true));
}

bool AudioManager::AmbientPlaying() const {
  const AudioChannel* channel = ActiveMusicSource();
  return ambientClip_ && channel && channel->IsPlaying() && channel->Clip() == ambientClip_;
}

Routine AudioManager::FadeAmbient(AudioChannel* channel, ClipRef clip, float to, float seconds,
                                  bool stop) {
  // The fade starts from the present volume, so it never jumps: from 0.2 to 0.6 over 2 seconds it
  // stands at 0.3 after half a second. Unscaled time keeps it running while the game is frozen.
  const float from = channel->Volume();
  for (float t = 0.0f; t < seconds; t += engine().time.unscaledDeltaTime) {
    if (channel->Clip() != clip) co_return;  // other music has the channel now
    channel->SetVolume(from + (to - from) * (t / seconds));
    co_await NextFrame{};
  }
  // Checked again because the channel may have changed hands during the last wait.
  if (channel->Clip() != clip) co_return;
  channel->SetVolume(to);
  if (stop) channel->Stop();
}

namespace {

// A stored level, kept to 0..1 whatever the profile holds.
float StoredLevel(std::string_view key) {
  const float level = Prefs::GetFloat(key, 1.0f);
  // Clamp passes NaN through, so a level that is not finite becomes full volume first.
  return std::isfinite(level) ? std::clamp(level, 0.0f, 1.0f) : 1.0f;
}

}  // namespace

float AudioManager::MusicLevel() {
  return StoredLevel(profile_keys::kMusicVolume);
}

float AudioManager::SFXLevel() {
  return StoredLevel(profile_keys::kSFXVolume);
}

void AudioManager::SetMusicLevel(float _level) {
  const float level = std::isfinite(_level) ? std::clamp(_level, 0.0f, 1.0f) : 1.0f;
  Prefs::SetFloat(profile_keys::kMusicVolume, level);
  // Updated even when muted, so that unmuting brings the music back at the new level.
  musicMasterVolume = sceneMusicVolume_ * level;
  if (IsMusicMuted()) return;
  // Whatever plays follows at once; a fade in progress goes on from the new level next frame.
  for (AudioChannel* channel : {musicSource_.get(), musicSource2_.get()}) {
    if (channel->IsPlaying()) channel->SetVolume(musicMasterVolume);
  }
}

void AudioManager::SetSFXLevel(float _level) {
  const float level = std::isfinite(_level) ? std::clamp(_level, 0.0f, 1.0f) : 1.0f;
  Prefs::SetFloat(profile_keys::kSFXVolume, level);
  const float master = sceneSfxVolume_ * level;
  // While muted only the master changes, since SetSFXVolume writes to the channels and would make
  // them audible.
  if (IsSFXMuted()) {
    sfxMasterVolume = master;
  } else {
    SetSFXVolume(master);
  }
}

// Sets the master outright, past the player's level; the next SetSFXLevel works it out again from
// the scene's volume.
void AudioManager::SetSFXVolume(float _volume) {
  sfxMasterVolume = _volume;
  for (SoundEffect& effect : sfxList) {
    if (effect.source) effect.source->SetVolume(_volume * effect.volume);
  }
}

void AudioManager::SetMusicVolume(float _volume) {
  musicMasterVolume = _volume;
  musicSource_->SetVolume(_volume);
  musicSource2_->SetVolume(_volume);
}

void AudioManager::SetSFXMute(bool _b) {
  for (SoundEffect& effect : sfxList) {
    if (effect.source) effect.source->SetVolume(_b ? 0.0f : sfxMasterVolume * effect.volume);
  }
  Prefs::SetInt(profile_keys::kSFXMuted, _b ? 1 : 0);
}

void AudioManager::SetMusicMute(bool _b) {
  // Muting leaves musicMasterVolume as it is, and that is what unmuting restores.
  const float volume = _b ? 0.0f : musicMasterVolume;
  musicSource_->SetVolume(volume);
  musicSource2_->SetVolume(volume);
  Prefs::SetInt(profile_keys::kMusicMuted, _b ? 1 : 0);
}

}  // namespace sv
