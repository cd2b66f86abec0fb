/*
 * Stands in for the audio device in tests, with channels that count plays and stops and record
 * one-shots. TestAudio installs the device, and CreateManager builds a manager from generated
 * clips and remembers the effect names. Channel turns a name's index in that list into a channel
 * by creation order, and OneShots and IsPlaying go through it. Before CreateManager has run, these
 * lookups find nothing and give null, zero or false.
 */
#include "support/recording_audio.h"

#include "engine/audio/audio.h"
#include "game/content/audio_content.h"
#include "game/services/audio_manager.h"

namespace sv::test {

const std::vector<std::string>& GameSoundNames() {
  static const std::vector<std::string> names = {
      "UI_ButtonClick",    "Player_Shoot",  "Player_Death",       "Player_LevelUp",
      "Enemy_Hit",         "Enemy_Death",   "Misc_CoinCollected", "Misc_ExpCollected",
      "Powerup_Collected", "Powerup_Ended", "SquadShip_Death",    "Rank_ExpIncreasing",
      "Rank_NewRank",      "Rank_Reward",   "UI_CoinsSpent",      "UI_GemsSpent",
      "Shield_Hit",        "Shield_Break",  "Nuke_Blast",         "Powerup_BulletsTurned",
      "Video_Jingle"};
  return names;
}

void RecordingChannel::Play() {
  SilentAudioChannel::Play();
  ++plays;
}

void RecordingChannel::PlayOneShot(const ClipRef& clip, float volumeScale) {
  // Stores the pitch the channel has at this moment. A null clip is recorded under an empty name,
  // and the playing state is left as it was.
  oneShots.push_back({clip ? clip->name : "", volumeScale, pitch_});
}

void RecordingChannel::Stop() {
  SilentAudioChannel::Stop();
  ++stops;
}

std::unique_ptr<AudioChannel> RecordingDevice::CreateChannel() {
  auto channel = std::make_unique<RecordingChannel>();
  // Only a plain pointer is kept. The caller owns the channel, so the entry is valid only as long
  // as the caller keeps it.
  channels.push_back(channel.get());
  return channel;
}

TestAudio::TestAudio() {
  Audio::Install(&device);
}
TestAudio::~TestAudio() {
  Audio::Install(nullptr);
}

AudioManager* TestAudio::CreateManager(Scene& scene, const std::vector<std::string>& effects,
                                       const std::vector<std::string>& music) {
  AudioContent content;
  content.sfxMasterVolume = 1.0f;
  content.musicMasterVolume = 1.0f;
  auto clipNamed = [](const std::string& name) {
    auto clip = std::make_shared<AudioClip>();
    clip->name = name;
    clip->pcm.assign(8, 0);
    return clip;
  };
  for (const std::string& name : effects) {
    SoundEffect effect;
    effect.name = name;
    effect.clip = clipNamed(name);
    // Equal limits leave no pitch range, so recorded pitches are predictable.
    effect.minPitch = effect.maxPitch = 1.0f;
    effect.loop = name == "Rank_ExpIncreasing";
    content.sfxList.push_back(effect);
  }
  for (const std::string& name : music) content.musicList.push_back({name, clipNamed(name)});
  // Channel pairs these names with device.channels from index 0, so call this once per TestAudio,
  // before anything else creates a channel.
  effects_ = effects;
  return content.CreateManager(scene);
}

RecordingChannel* TestAudio::Channel(const std::string& effect) const {
  // The manager makes one channel per effect, in list order, from the first channel on.
  for (size_t i = 0; i < effects_.size() && i < device.channels.size(); ++i) {
    // With the default names, "Enemy_Hit" is at index 4 and gives device.channels[4]. For a
    // repeated name the first match wins.
    if (effects_[i] == effect) return device.channels[i];
  }
  return nullptr;
}

int TestAudio::OneShots(const std::string& effect) const {
  const RecordingChannel* channel = Channel(effect);
  // An unknown name also gives 0, so a misspelt one looks like an effect that never played.
  return channel ? static_cast<int>(channel->oneShots.size()) : 0;
}

bool TestAudio::IsPlaying(const std::string& effect) const {
  const RecordingChannel* channel = Channel(effect);
  return channel && channel->IsPlaying();
}

}  // namespace sv::test
