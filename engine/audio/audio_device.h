#pragma once
#include <memory>

#include "engine/audio/audio_channel.h"

namespace sv {

// The sound output of the game: makes channels and holds the clips they play.
class AudioDevice {
 public:
  virtual ~AudioDevice() = default;

  virtual std::unique_ptr<AudioChannel> CreateChannel() = 0;
  // Hands a clip to the device ahead of its first play, so that play costs nothing.
  virtual void UploadClip(const ClipRef& clip) = 0;
  // The rate the device mixes at; clips are best synthesised at it.
  virtual int SampleRate() const = 0;
  // Called once a frame with the real frame time. Devices without a hardware clock
  // (loopback capture, silent fallback) mix that much sound here.
  virtual void Update(float realDeltaTime) { (void)realDeltaTime; }
  // Holds every sound where it is (paused) or lets all of them go on from there.
  virtual void SetPaused(bool paused) { (void)paused; }
};

}  // namespace sv
