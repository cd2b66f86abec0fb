/*
 * Mixes the game's sound into memory through OpenAL Soft's loopback extension, at a pace the
 * caller sets. Open builds the device and its context; after that Update turns elapsed seconds
 * into whole frames, Render pulls that many from OpenAL through the limiter, and the WAV writer
 * takes them while a capture is open. Each Render moves the playing sources forward, so frames
 * pulled by calling it directly do not appear in a capture.
 */
#include "platform/openal/loopback_audio_device.h"

#include <AL/alext.h>

#include <cmath>

namespace sv {

std::unique_ptr<LoopbackAudioDevice> LoopbackAudioDevice::Open(int sampleRate, std::string& error) {
  if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
    error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
    return nullptr;
  }
  // Extension functions are looked up by name at run time, and a lookup can come back null, so all
  // three are checked before the first is called.
  auto openLoopback = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
      alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
  auto isSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
      alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
  auto render =
      reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
  if (!openLoopback || !isSupported || !render) {
    error = "OpenAL's loopback functions are missing";
    return nullptr;
  }
  ALCdevice* device = openLoopback(nullptr);
  if (!device) {
    error = "OpenAL could not open a loopback device";
    return nullptr;
  }
  // The channel count must follow the layout: it sizes Render's buffer and is what the limiter and
  // the WAV writer are told.
  ALCenum layout = ALC_MONO_SOFT;
  int channels = 1;
  if (!isSupported(device, sampleRate, layout, ALC_FLOAT_SOFT)) {
    layout = ALC_STEREO_SOFT;
    channels = 2;
  }
  if (!isSupported(device, sampleRate, layout, ALC_FLOAT_SOFT)) {
    alcCloseDevice(device);
    error = "OpenAL's loopback device cannot mix at " + std::to_string(sampleRate) + " Hz";
    return nullptr;
  }
  const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT,
                               layout,
                               ALC_FORMAT_TYPE_SOFT,
                               ALC_FLOAT_SOFT,
                               ALC_FREQUENCY,
                               sampleRate,
                               ALC_HRTF_SOFT,
                               ALC_FALSE,
                               0};
  ALCcontext* context = alcCreateContext(device, attributes);
  if (!context) {
    alcCloseDevice(device);
    error = "OpenAL's loopback device gave no context";
    return nullptr;
  }
  // From here the shared context owns both handles and closes them; the failures above had to
  // close the device themselves.
  auto shared = std::make_shared<OpenALContext>(device, context, sampleRate);
  return std::unique_ptr<LoopbackAudioDevice>(
      new LoopbackAudioDevice(std::move(shared), channels, reinterpret_cast<void*>(render)));
}

LoopbackAudioDevice::~LoopbackAudioDevice() {
  StopCapture();
}

std::vector<float> LoopbackAudioDevice::Render(size_t frames) {
  std::vector<float> out(frames * static_cast<size_t>(channels_), 0.0f);
  if (frames == 0) return out;
  context_->MakeCurrent();
  auto render = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(render_);
  render(context_->Device(), out.data(), static_cast<ALCsizei>(frames));
  limiter_.Process(out);
  return out;
}

bool LoopbackAudioDevice::StartCapture(const std::filesystem::path& file, std::string& error) {
  if (!writer_.Open(file, SampleRate(), channels_)) {
    error = writer_.Error();
    return false;
  }
  return true;
}

bool LoopbackAudioDevice::StopCapture() {
  return writer_.Close();
}

void LoopbackAudioDevice::Update(float realDeltaTime) {
  if (realDeltaTime <= 0.0f) return;
  // At 44100 Hz a step of 0.0167 s is 736.47 frames: 736 are mixed and 0.47 is kept. The third
  // such step reaches 737.41 and mixes 737, so rounding never adds up to drift.
  pendingFrames_ += static_cast<double>(realDeltaTime) * SampleRate();
  const double whole = std::floor(pendingFrames_);
  pendingFrames_ -= whole;
  if (paused_) {
    // Silence of the same length keeps the recording in step with elapsed time across a pause.
    if (writer_.IsOpen()) writer_.Write(std::vector<float>(static_cast<size_t>(whole) * channels_));
    return;
  }
  const std::vector<float> mixed = Render(static_cast<size_t>(whole));
  if (writer_.IsOpen()) writer_.Write(mixed);
}

}  // namespace sv
