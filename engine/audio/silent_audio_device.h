#pragma once
#include "engine/audio/audio_device.h"

namespace sv {

// A channel that keeps its settings and plays nothing: for a machine where no sound
// output opens at all. A looping clip counts as playing until stopped; a clip played
// once counts as finished at once.
class SilentAudioChannel : public AudioChannel {
 public:
  void SetClip(ClipRef clip) override {
    clip_ = std::move(clip);
    playing_ = false;
  }
  const ClipRef& Clip() const override { return clip_; }
  void Play() override { playing_ = clip_ != nullptr; }
  void PlayOneShot(const ClipRef&, float) override {}
  void Stop() override { playing_ = false; }
  bool IsPlaying() const override { return playing_ && loop_; }
  void SetVolume(float volume) override { volume_ = volume < 0 ? 0 : volume > 1 ? 1 : volume; }
  float Volume() const override { return volume_; }
  void SetPitch(float pitch) override { pitch_ = pitch; }
  float Pitch() const override { return pitch_; }
  void SetLoop(bool loop) override { loop_ = loop; }
  bool Loop() const override { return loop_; }

 protected:
  ClipRef clip_;
  float volume_ = 1.0f, pitch_ = 1.0f;
  bool loop_ = false, playing_ = false;
};

class SilentAudioDevice : public AudioDevice {
 public:
  explicit SilentAudioDevice(int sampleRate = 44100) : sampleRate_(sampleRate) {}
  std::unique_ptr<AudioChannel> CreateChannel() override {
    return std::make_unique<SilentAudioChannel>();
  }
  void UploadClip(const ClipRef&) override {}
  int SampleRate() const override { return sampleRate_; }

 private:
  int sampleRate_;
};

}  // namespace sv
