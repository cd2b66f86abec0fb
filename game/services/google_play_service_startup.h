#pragma once
#include "engine/core/component.h"
#include "engine/core/single_instance.h"

namespace sv {

// Signs the player in to the game-services platform once, when the game starts, and makes it
// the game's social platform. One instance for the life of the game: a later copy (the scene
// loaded again) destroys its own object without signing in again.
class GooglePlayServiceStartup : public Component, public SingleInstance<GooglePlayServiceStartup> {
 public:
  void Awake() override;

 private:
  void StartPlatform();
};

}  // namespace sv
