#pragma once
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/audio_device.h"
#include "engine/audio/silent_audio_device.h"

namespace sv {
class AudioManager;
class Scene;
}  // namespace sv

namespace sv::test {

// Every effect the game plays by name.
const std::vector<std::string>& GameSoundNames();

// A channel that remembers what it was told; "playing" lasts until stopped.
class RecordingChannel : public SilentAudioChannel {
 public:
  struct OneShot {
    std::string clip;
    float volumeScale;
    float pitch;
  };

  std::string ClipName() const { return clip_ ? clip_->name : ""; }
  void Play() override;
  void PlayOneShot(const ClipRef& clip, float volumeScale) override;
  void Stop() override;
  bool IsPlaying() const override { return playing_; }
  void SetVolume(float volume) override { volume_ = volume; }  // unclamped: shows any fault

  int plays = 0;
  int stops = 0;
  std::vector<OneShot> oneShots;
};

class RecordingDevice : public AudioDevice {
 public:
  std::unique_ptr<AudioChannel> CreateChannel() override;
  void UploadClip(const ClipRef&) override {}
  int SampleRate() const override { return 8000; }

  std::vector<RecordingChannel*> channels;  // in the order they were made
};

// For tests of anything that plays sounds: installs a recording device and creates an
// audio manager (in `scene`) whose effects carry the given names with short silent
// clips. Uninstalls the device when it goes; create it before the engine, so that the
// engine (and the manager's channels) go first.
class TestAudio {
 public:
  TestAudio();
  ~TestAudio();
  TestAudio(const TestAudio&) = delete;
  TestAudio& operator=(const TestAudio&) = delete;

  AudioManager* CreateManager(Scene& scene,
                              const std::vector<std::string>& effects = GameSoundNames(),
                              const std::vector<std::string>& music = {"Main", "Ambient"});

  // How often the effect was played as a one-shot; whether a looping one is playing.
  int OneShots(const std::string& effect) const;
  bool IsPlaying(const std::string& effect) const;
  RecordingChannel* Channel(const std::string& effect) const;

  RecordingDevice device;

 private:
  std::vector<std::string> effects_;
};

}  // namespace sv::test
