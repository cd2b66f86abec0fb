/*
 * Picks the game's audio device by trying candidates in turn and keeping the first that opens. A
 * request to record goes straight to the loopback mixer; otherwise the sound card comes first, and
 * the error it leaves is handed to Loopback as the reason for falling back. A silent device closes
 * the chain, so there is a device to return on each path.
 */
#include "platform/openal/audio_output.h"

#include <cstdlib>

#include "engine/audio/silent_audio_device.h"
#include "engine/core/log.h"
#include "platform/openal/loopback_audio_device.h"
#include "platform/openal/openal_audio_device.h"

namespace sv {
namespace {

constexpr int kMixRate = 44100;

std::unique_ptr<AudioDevice> Loopback(const std::string& why) {
  std::string error;
  if (auto device = LoopbackAudioDevice::Open(kMixRate, error)) {
    if (!why.empty()) Log::Warning("Audio: " + why + "; sound is mixed but not heard");
    return device;
  }
  Log::Error("Audio: " + (why.empty() ? error : why + ", and " + error) +
             "; the game runs without sound");
  return std::make_unique<SilentAudioDevice>(kMixRate);
}

}  // namespace

std::unique_ptr<AudioDevice> OpenAudioOutput(bool headless, const std::string& capturePath) {
  if (!capturePath.empty()) {
    // The capture replaces the sound card: what is written is exactly what was mixed.
    if (headless) setenv("ALSOFT_DRIVERS", "null", 1);
    std::string error;
    auto device = LoopbackAudioDevice::Open(kMixRate, error);
    if (!device) return Loopback(error);
    // A file that cannot be opened does not cost the game its device: the mixer is still returned
    // and runs unrecorded.
    if (!device->StartCapture(capturePath, error)) {
      Log::Error("Audio: the capture cannot be written: " + error);
    } else {
      Log::Info("Audio: recording the game's sound to " + capturePath);
    }
    return device;
  }
  std::string error;
  if (auto device = OpenALAudioDevice::Open(headless, error)) return device;
  return Loopback(error);
}

}  // namespace sv
