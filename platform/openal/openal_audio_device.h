#pragma once
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"
#include "platform/openal/openal_context.h"

namespace sv {

// The game's sound output through OpenAL Soft.
class OpenALAudioDevice : public AudioDevice {
 public:
  // Opens the default output device. With `headless`, OpenAL's null driver is chosen
  // first (it must be chosen before the first OpenAL call of the process), so runs
  // without sound hardware still have working channels. Null with `error` set when
  // no device opens.
  static std::unique_ptr<OpenALAudioDevice> Open(bool headless, std::string& error);

  std::unique_ptr<AudioChannel> CreateChannel() override;
  void UploadClip(const ClipRef& clip) override;
  int SampleRate() const override { return context_->SampleRate(); }
  // Stops the device's mixing and starts it again (ALC_SOFT_pause_device), when it can.
  void SetPaused(bool paused) override;

 protected:
  explicit OpenALAudioDevice(std::shared_ptr<OpenALContext> context)
      : context_(std::move(context)) {}
  std::shared_ptr<OpenALContext> context_;
};

}  // namespace sv
