#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace sv {

// Sends translucent coloured shapes across the backdrop, one per random wait of game time, for
// as long as the scene lives; the first comes at once. Each overlay is stretched at random on
// both axes and tinted with a colour drawn uniformly from the whole of `colors`, at a random
// alpha; an empty list leaves the template's colour. Looks come from the cosmetic random source.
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
