#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace sv {

// Sends translucent coloured shapes across the backdrop, one per random wait, for as long as
// the scene lives. Each overlay is stretched at random on both axes and tinted with a colour
// drawn from `colors` by an index in [0, n - 1), so the list's last colour is kept out of the
// draw (a one-colour list always gives its colour). Looks come from the cosmetic random source.
class BackgroundOverlaySpawner : public Component {
 public:
  Template overlayPrefab;  // a sprite object that moves and removes itself
  std::vector<Color> colors;
  float minSpawnDelay = 0, maxSpawnDelay = 0;  // seconds of game time
  float minSize = 0, maxSize = 0;              // range of each scale axis
  float minTransparency = 0, maxTransparency = 0;

  void Start() override;

  // Spawns one overlay now, as a child of this object.
  GameObject* SpawnOverlay();

 private:
  Routine SpawnLoop();

  Vec2 screenBounds;
};

}  // namespace sv
