#pragma once
#include <memory>
#include <string>

#include "engine/audio/audio_device.h"

namespace sv {

// Opens the game's sound output and never fails:
// - with a capture path, OpenAL's loopback mixer records what the game plays to that
//   WAV file, advanced by AudioDevice::Update with each frame's time;
// - otherwise the sound card (OpenAL's null driver when headless);
// - when no sound card opens, the loopback mixer plays silently, so channels still
//   start and finish; when OpenAL offers nothing at all, silent channels.
// Each fallback writes one line to the log saying why.
std::unique_ptr<AudioDevice> OpenAudioOutput(bool headless, const std::string& capturePath);

}  // namespace sv
