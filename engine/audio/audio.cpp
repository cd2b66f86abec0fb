/*
 * Routes sound calls to one installed device through two variables, the device pointer and a pause
 * flag that outlives any device.
 */
#include "engine/audio/audio.h"

#include "engine/audio/silent_audio_device.h"

namespace sv {
namespace {
AudioDevice* installed = nullptr;
bool paused = false;
}  // namespace

void Audio::Install(AudioDevice* device) {
  installed = device;
  // Passed on directly, because SetPaused returns early when the flag already holds the wanted
  // value.
  if (installed && paused) installed->SetPaused(true);
}

void Audio::SetPaused(bool p) {
  if (p == paused) return;
  paused = p;
  if (installed) installed->SetPaused(p);
}

bool Audio::Paused() {
  return paused;
}
AudioDevice* Audio::Device() {
  return installed;
}

std::unique_ptr<AudioChannel> Audio::CreateChannel() {
  if (installed) return installed->CreateChannel();
  return std::make_unique<SilentAudioChannel>();
}

void Audio::UploadClip(const ClipRef& clip) {
  if (installed) installed->UploadClip(clip);
}

int Audio::SampleRate() {
  return installed ? installed->SampleRate() : 44100;
}

}  // namespace sv
