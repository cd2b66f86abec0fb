#include "platform/openal/openal_audio_device.h"

#include <AL/alext.h>

#include <cstdlib>

#include "platform/openal/openal_audio_channel.h"

namespace sv {

std::unique_ptr<OpenALAudioDevice> OpenALAudioDevice::Open(bool headless, std::string& error) {
  // Read by OpenAL Soft once, at its first call: later changes are not seen.
  if (headless) setenv("ALSOFT_DRIVERS", "null", 1);
  ALCdevice* device = alcOpenDevice(nullptr);
  if (!device) {
    error = "no OpenAL output device could be opened";
    return nullptr;
  }
  // The sound card gets OpenAL's own output limiter, so a pile-up of sounds does not clip.
  const ALCint attributes[] = {ALC_OUTPUT_LIMITER_SOFT, ALC_TRUE, 0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    alcCloseDevice(device);
    error = "the OpenAL output device gave no context";
    return nullptr;
  }
  ALCint rate = 44100;
  alcGetIntegerv(device, ALC_FREQUENCY, 1, &rate);
  auto shared = std::make_shared<OpenALContext>(device, context, rate > 0 ? rate : 44100);
  return std::unique_ptr<OpenALAudioDevice>(new OpenALAudioDevice(std::move(shared)));
}

std::unique_ptr<AudioChannel> OpenALAudioDevice::CreateChannel() {
  return std::make_unique<OpenALAudioChannel>(context_);
}

void OpenALAudioDevice::UploadClip(const ClipRef& clip) {
  context_->Buffer(clip);
}

void OpenALAudioDevice::SetPaused(bool paused) {
  ALCdevice* device = context_->Device();
  if (!alcIsExtensionPresent(device, "ALC_SOFT_pause_device")) return;
  using PauseFn = void(ALC_APIENTRY*)(ALCdevice*);
  auto fn = reinterpret_cast<PauseFn>(
      alcGetProcAddress(device, paused ? "alcDevicePauseSOFT" : "alcDeviceResumeSOFT"));
  if (fn) fn(device);
}

}  // namespace sv
