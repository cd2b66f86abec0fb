#pragma once
#include "engine/audio/audio.h"
#include "engine/frame/engine.h"

namespace sv {

// Advances the installed sound output by each frame's real time once the frame is
// presented: a capture records exactly the frames the game ran.
class AudioPump : public EngineSystem {
 public:
  void Present(Engine& engine) override {
    if (AudioDevice* device = Audio::Device()) device->Update(engine.time.unscaledDeltaTime);
  }
};

}  // namespace sv
