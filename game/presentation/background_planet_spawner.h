#pragma once
#include <functional>
#include <vector>

#include "engine/core/component.h"
#include "engine/core/scene.h"

namespace sv {

struct Sprite;

// Sends a planet across the far backdrop every so often. Each planet gets a random depth:
// nearer planets are larger, more opaque and faster. Depth in this 2D world orders the drawing:
// a planet's sorting order drops by one per unit of depth beyond the nearest, so a near planet
// passes in front of a far one. Looks are drawn from the cosmetic random source.
class BackgroundPlanetSpawner : public Component {
 public:
  std::vector<const Sprite*> planetSprites;
  // A sprite object carrying a mover, which moves it and removes it off screen; the mover
  // takes each planet's speed through setPlanetSpeed.
  Template PlanetPrefab;
  std::function<void(GameObject& planet, float speed)> setPlanetSpeed;
  float minSpawnDelay = 15, maxSpawnDelay = 40;       // seconds of game time
  float minPlanetSize = 0.25f, maxPlanetSize = 0.5f;  // scale, farthest to nearest
  float minPlanetPosZ = 10, maxPlanetPosZ = 30;       // depth, near to far
  float minPlanetSpeed = 0.5f, maxPlanetSpeed = 2;    // world units/s, farthest to nearest
  float minPlanetTransparency = 20, maxPlanetTransparency = 125;  // alpha; above 1 is opaque
  bool isSpawning = false;

  void Start() override;

  // Starts a further spawn loop and remembers it (a loop already running keeps going).
  void StartSpawner();
  // Stops the loop started last.
  void StopSpawner();

  // Spawns one planet now; null when there are no planet sprites.
  GameObject* SpawnPlanet();

 private:
  Routine SpawnLoop();

  RoutineHandle loop;
  Vec2 screenBounds;
};

}  // namespace sv
