/*
 * Creates the particle element for the rank bar and sets it up without starting it, so the
 * returned object has to be played by its user.
 */
#include "game/scenes/screens/rank_bar_sparkles.h"

#include "engine/core/scene.h"
#include "engine/render/particle_system.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/rect_transform.h"

namespace sv {

GameObject* AddRankBarSparkles(Scene& scene, GameObject* bar, const SpriteCatalogue& sprites) {
  GameObject* sparkles = scene.Create("Sparkles", bar);
  auto* rect = sparkles->AddComponent<RectTransform>();
  // Both anchors sit on one point, so sizeDelta is the real size. Moving both x values to 0.5 puts
  // the element halfway along the bar.
  rect->anchorMin = {0, 0.5f};
  rect->anchorMax = {0, 0.5f};
  rect->sizeDelta = {40, 40};
  auto* particles = sparkles->AddComponent<ParticleSystem>();
  particles->playOnAwake = false;
  particles->looping = true;
  particles->useUnscaledTime = false;
  // With lives of at most half a second, about 20 sparkles exist at once.
  particles->rateOverTime = 40;
  particles->startLifetime = {0.25f, 0.5f};
  particles->startSpeed = {0.6f, 1.6f};
  particles->startSize = {0.08f, 0.18f};
  particles->radius = 0.05f;
  particles->startColor = {1.0f, 0.9f, 0.45f, 1};
  particles->startColorAlt = Color{1.0f, 1.0f, 1.0f, 1};
  particles->colorOverLifetime.keys = {{0, {1, 1, 1, 1}}, {1, {1, 1, 1, 0}}};
  particles->sizeOverLifetime.keys = {{0, 1}, {1, 0.2f}};
  particles->sprite = sprites.TryFind("spark");
  return sparkles;
}

}  // namespace sv
