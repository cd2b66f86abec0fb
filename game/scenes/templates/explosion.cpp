/*
 * Turns an explosion's data into a template. Explosion pairs each burst's settings with its
 * picture once, and each spawn then gives the root its countdown and calls AddBurst for one child
 * particle system per burst.
 */
#include "game/scenes/templates/explosion.h"

#include "engine/render/particle_system.h"
#include "engine/render/sprite_catalogue.h"
#include "game/run/explosion_logic.h"
#include "game/services/reduced_flashing.h"

namespace sv::templates {
namespace {

FloatRange Range(ValueSpan span) {
  return {span.min, span.max};
}

// Holds a copy of the settings but only a pointer to the picture, so the sprite must outlive the
// template.
struct Burst {
  BurstSettings settings;
  const Sprite* sprite;
};

// Each burst has its own child, as each needs its own material, order and curves; the index keeps
// the names apart.
void AddBurst(GameObject& root, const Burst& burst, size_t index, bool onRealTime) {
  const BurstSettings& settings = burst.settings;
  GameObject* child = root.scene().Create("Burst" + std::to_string(index), &root);
  auto* particles = child->AddComponent<ParticleSystem>();
  particles->looping = false;
  particles->useUnscaledTime = onRealTime;
  particles->playOnAwake = true;
  // All particles start at time 0, so the longest lifetime covers the whole burst.
  particles->duration = settings.lifetime.max;
  particles->maxParticles = settings.maxCount;
  particles->bursts = {ParticleBurst{0, settings.minCount, settings.maxCount, 1, 0.01f}};
  particles->startLifetime = Range(settings.lifetime);
  particles->startSpeed = Range(settings.speed);
  particles->startSize = Range(settings.size);
  particles->startRotation = Range(settings.rotation);
  particles->angularVelocity = Range(settings.angularVelocity);
  // The colour over life carries the whole fade, from the start colour to the end colour.
  particles->startColor = Color::White();
  // Glows added onto the picture are the bright part of a burst; reduced flashing dims them.
  const Color start =
      settings.additive ? ReducedFlashing::Softened(settings.startColor) : settings.startColor;
  // Softened is asked at each spawn, so a changed flashing setting shows from the next explosion
  // on.
  particles->colorOverLifetime.keys = {{0, start}, {1, settings.endColor}};
  // A factor on the start size: an endSize of 2 doubles each particle by its end.
  particles->sizeOverLifetime.keys = {{0, 1}, {1, settings.endSize}};
  particles->drag = settings.drag;
  particles->radius = settings.radius;
  particles->sprite = burst.sprite;
  particles->material = settings.additive ? Material::Additive : Material::Default;
  particles->sortingOrder = settings.sortingOrder;
}

}  // namespace

Template Explosion(const ExplosionKind& kind, const SpriteCatalogue& sprites, bool onRealTime) {
  std::vector<Burst> bursts;
  for (const BurstSettings& settings : kind.bursts)
    bursts.push_back({settings, sprites.Find(settings.sprite, "explosion " + kind.name)});
  std::string name = kind.name;
  int countdown = kind.CountdownTimer;
  return [name, countdown, bursts, onRealTime](GameObject& root) {
    root.name = name;
    root.AddComponent<ExplosionLogic>()->CountdownTimer = static_cast<float>(countdown);
    for (size_t i = 0; i < bursts.size(); ++i) AddBurst(root, bursts[i], i, onRealTime);
  };
}

}  // namespace sv::templates
