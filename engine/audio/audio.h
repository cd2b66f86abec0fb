#pragma once
#include <memory>

#include "engine/audio/audio_device.h"

namespace sv {

// The game's one access point to sound output. The program installs the device at
// start-up; without one, channels are silent (they keep their settings, play nothing).
class Audio {
 public:
  Audio() = delete;

  // The device every channel is made on (not owned); nullptr uninstalls.
  static void Install(AudioDevice* device);
  static AudioDevice* Device();

  static std::unique_ptr<AudioChannel> CreateChannel();
  static void UploadClip(const ClipRef& clip);
  // The rate clips are best synthesised at.
  static int SampleRate();
  // Holds all sound where it is, or lets it go on; a device installed later starts the same way.
  static void SetPaused(bool paused);
  static bool Paused();
};

}  // namespace sv
