/*
 * Spawns randomly stretched and tinted overlays at the right edge of the screen for as long as its
 * loop runs. Start launches SpawnLoop, which calls SpawnOverlay and then waits a random time
 * before the next. SpawnOverlay sets the scale first, then the colour, and places the overlay
 * last, since its place depends on its width.
 */
#include "game/presentation/background_overlay_spawner.h"

#include "engine/frame/engine.h"
#include "engine/render/sprite_renderer.h"

namespace sv {

void BackgroundOverlaySpawner::Start() {
  screenBounds = scene().Part<Camera>().TopRightWorldPoint();
  StartRoutine(SpawnLoop());
}

Routine BackgroundOverlaySpawner::SpawnLoop() {
  for (;;) {
    SpawnOverlay();
    WaitSeconds wait{engine().cosmetic.Range(minSpawnDelay, maxSpawnDelay)};
    co_await wait;
  }
}

GameObject* BackgroundOverlaySpawner::SpawnOverlay() {
  Random& random = engine().cosmetic;
  GameObject* overlay = scene().Spawn(overlayPrefab, {});
  float sx = random.Range(minSize, maxSize);
  float sy = random.Range(minSize, maxSize);
  overlay->transform.localScale = {sx, sy};

  auto* renderer = overlay->GetComponent<SpriteRenderer>();
  if (!colors.empty() && renderer) {
    // Any colour of the list, the last one included.
    Color c = colors[random.Range(0, static_cast<int>(colors.size()))];
    c.a = random.Range(minTransparency, maxTransparency);
    renderer->color = c;
  }

  float halfWidth = renderer ? renderer->Bounds().w * 0.5f : 0;
  screenBounds = scene().Part<Camera>().TopRightWorldPoint();  // the window may have changed
  // Half a width beyond the edge puts the overlay's left side on it: with the edge at 9.6 and a
  // width of 4, the centre goes to 11.6.
  Vec2 position{screenBounds.x + halfWidth, random.Range(-screenBounds.y, screenBounds.y)};
  overlay->transform.SetPosition(position);
  overlay->transform.SetParent(&gameObject());
  return overlay;
}

}  // namespace sv
