/*
 * Spawns planets at the right edge of the screen, with one random depth deciding size, alpha,
 * speed and drawing order together. StartSpawner runs SpawnLoop, which calls SpawnPlanet and then
 * waits a random time. SpawnPlanet sets sprite and scale before it reads the width that places the
 * planet.
 */
#include "game/presentation/background_planet_spawner.h"

#include <cmath>

#include "engine/frame/engine.h"
#include "engine/render/sprite_renderer.h"

namespace sv {

void BackgroundPlanetSpawner::Start() {
  screenBounds = scene().Part<Camera>().TopRightWorldPoint();
  StartSpawner();
}

void BackgroundPlanetSpawner::StartSpawner() {
  isSpawning = true;
  loop = StartRoutine(SpawnLoop());
}

void BackgroundPlanetSpawner::StopSpawner() {
  // The loop never tests this flag; StopRoutine is what ends it.
  isSpawning = false;
  StopRoutine(loop);
}

Routine BackgroundPlanetSpawner::SpawnLoop() {
  for (;;) {
    SpawnPlanet();
    WaitSeconds wait{engine().cosmetic.Range(minSpawnDelay, maxSpawnDelay)};
    co_await wait;
  }
}

GameObject* BackgroundPlanetSpawner::SpawnPlanet() {
  // SpawnLoop ignores the null and tries again after its next wait, so sprites added later are
  // picked up.
  if (planetSprites.empty()) return nullptr;
  Random& random = engine().cosmetic;
  GameObject* planet = scene().Spawn(PlanetPrefab, {});
  auto* renderer = planet->GetComponent<SpriteRenderer>();
  const Sprite* sprite = planetSprites[random.Range(0, static_cast<int>(planetSprites.size()))];
  if (renderer) renderer->sprite = sprite;

  float z = random.Range(minPlanetPosZ, maxPlanetPosZ);
  float depthRange = maxPlanetPosZ - minPlanetPosZ;
  // With a single depth every planet counts as the nearest.
  float nearness = depthRange != 0 ? 1 - (z - minPlanetPosZ) / depthRange : 1;

  // Nearness runs from 0 (farthest) to 1 (nearest). With the default ranges, z = 20 gives 0.5,
  // hence a scale of 0.375 and a speed of 1.25.
  float scale = minPlanetSize + nearness * (maxPlanetSize - minPlanetSize);
  planet->transform.localScale = {scale, scale};

  float halfWidth = renderer ? renderer->Bounds().w * 0.5f : 0;
  screenBounds = scene().Part<Camera>().TopRightWorldPoint();  // the window may have changed
  float y = random.Range(-screenBounds.y, screenBounds.y);
  planet->transform.SetPosition({screenBounds.x + halfWidth, y});

  if (renderer) {
    renderer->color.a =
        minPlanetTransparency + nearness * (maxPlanetTransparency - minPlanetTransparency);
    // Lowered from the template's own order: z = 20 with a nearest depth of 10 takes off 10.
    renderer->sortingOrder -= static_cast<int>(std::lround(z - minPlanetPosZ));
  }
  if (setPlanetSpeed)
    setPlanetSpeed(*planet, minPlanetSpeed + nearness * (maxPlanetSpeed - minPlanetSpeed));
  return planet;
}

}  // namespace sv
