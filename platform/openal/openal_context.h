#pragma once
#include <AL/al.h>
#include <AL/alc.h>

#include <memory>
#include <unordered_map>

#include "engine/audio/audio_clip.h"

namespace sv {

// An OpenAL device with its one context and the buffers made from clips. Channels
// share it, so it stays open until the last channel and the device are gone.
class OpenALContext {
 public:
  OpenALContext(ALCdevice* device, ALCcontext* context, int sampleRate);
  ~OpenALContext();
  OpenALContext(const OpenALContext&) = delete;
  OpenALContext& operator=(const OpenALContext&) = delete;

  // Makes this context the one AL calls go to (several may exist, as in tests).
  void MakeCurrent();
  // The buffer holding `clip`, made on first use. 0 when the clip is empty or the
  // device refuses it.
  ALuint Buffer(const ClipRef& clip);
  ALCdevice* Device() const { return device_; }
  int SampleRate() const { return sampleRate_; }

 private:
  struct Upload {
    ClipRef clip;  // keeps the clip, so its address cannot be reused by another
    ALuint buffer = 0;
  };
  ALCdevice* device_;
  ALCcontext* context_;
  int sampleRate_;
  std::unordered_map<const AudioClip*, Upload> buffers_;
};

}  // namespace sv
