#pragma once
#include <AL/al.h>

#include <cstdint>
#include <memory>
#include <vector>

#include "engine/audio/audio_channel.h"
#include "platform/openal/openal_context.h"

namespace sv {

// A channel as one OpenAL source for its clip and a small pool of sources for
// one-shots. The pool grows to kMaxOneShots; beyond that the oldest one-shot is cut.
class OpenALAudioChannel : public AudioChannel {
 public:
  static constexpr size_t kMaxOneShots = 6;

  explicit OpenALAudioChannel(std::shared_ptr<OpenALContext> context);
  ~OpenALAudioChannel() override;

  void SetClip(ClipRef clip) override;
  const ClipRef& Clip() const override { return clip_; }
  void Play() override;
  void PlayOneShot(const ClipRef& clip, float volumeScale) override;
  void Stop() override;
  bool IsPlaying() const override;
  void SetVolume(float volume) override;
  float Volume() const override { return volume_; }
  void SetPitch(float pitch) override;
  float Pitch() const override { return pitch_; }
  void SetLoop(bool loop) override;
  bool Loop() const override { return loop_; }

  // One-shot sources currently sounding (for tests and the debug overlay).
  size_t OneShotsPlaying() const;

 private:
  struct OneShot {
    ALuint source = 0;
    float volumeScale = 1.0f;
    uint64_t started = 0;
    ClipRef clip;  // kept while it may sound
  };
  static bool Sounding(ALuint source);
  static ALuint NewSource();
  OneShot* FreeOneShot();

  std::shared_ptr<OpenALContext> context_;
  ALuint source_ = 0;
  std::vector<OneShot> oneShots_;
  uint64_t oneShotCount_ = 0;
  ClipRef clip_;
  float volume_ = 1.0f;
  float pitch_ = 1.0f;
  bool loop_ = false;
};

}  // namespace sv
