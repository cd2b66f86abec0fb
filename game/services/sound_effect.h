#pragma once
#include <string>

#include "engine/audio/audio_channel.h"
#include "engine/core/random.h"

namespace sv {

// One effect the audio manager plays by name.
struct SoundEffect {
  std::string name;  // compared exactly
  ClipRef clip;
  float volume = 1.0f;    // the effect's own volume, 0..1
  float minPitch = 0.0f;  // the random pitch of each play lies in [minPitch, maxPitch]
  float maxPitch = 0.0f;
  bool loop = false;  // false: every play is a one-shot; true: loops until stopped
  // The effect's own channel, made by the manager at start-up (run-time state).
  AudioChannel* source = nullptr;

  float GetRandomPitch(Random& random) const { return random.Range(minPitch, maxPitch); }
};

struct Music {
  std::string name;  // compared exactly
  ClipRef clip;
};

}  // namespace sv
