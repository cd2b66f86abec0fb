#include "game/scenes/templates/explosion.h"

#include "engine/render/particle_system.h"
#include "engine/render/sprite_catalogue.h"
#include "game/run/explosion_logic.h"

namespace sv::templates {
namespace {

FloatRange Range(ValueSpan span) {
  return {span.min, span.max};
}

struct Burst {
  ParticleBurstSpec spec;
  const Sprite* sprite;
};

void AddBurst(GameObject& root, const Burst& burst, size_t index, bool onRealTime) {
  const ParticleBurstSpec& spec = burst.spec;
  GameObject* child = root.scene().Create("Burst" + std::to_string(index), &root);
  auto* particles = child->AddComponent<ParticleSystem>();
  particles->looping = false;
  particles->useUnscaledTime = onRealTime;
  particles->playOnAwake = true;
  particles->duration = spec.lifetime.max;
  particles->maxParticles = spec.maxCount;
  particles->bursts = {ParticleBurst{0, spec.minCount, spec.maxCount, 1, 0.01f}};
  particles->startLifetime = Range(spec.lifetime);
  particles->startSpeed = Range(spec.speed);
  particles->startSize = Range(spec.size);
  particles->startRotation = Range(spec.rotation);
  particles->angularVelocity = Range(spec.angularVelocity);
  // The colour over life carries the whole fade, from the start colour to the end colour.
  particles->startColor = Color::White();
  particles->colorOverLifetime.keys = {{0, spec.startColor}, {1, spec.endColor}};
  particles->sizeOverLifetime.keys = {{0, 1}, {1, spec.endSize}};
  particles->drag = spec.drag;
  particles->radius = spec.radius;
  particles->sprite = burst.sprite;
  particles->material = spec.additive ? Material::Additive : Material::Default;
  particles->sortingOrder = spec.sortingOrder;
}

}  // namespace

Template Explosion(const ExplosionKind& kind, const SpriteCatalogue& sprites, bool onRealTime) {
  std::vector<Burst> bursts;
  for (const ParticleBurstSpec& spec : kind.bursts)
    bursts.push_back({spec, sprites.Find(spec.sprite, "explosion " + kind.name)});
  std::string name = kind.name;
  int countdown = kind.CountdownTimer;
  return [name, countdown, bursts, onRealTime](GameObject& root) {
    root.name = name;
    root.AddComponent<ExplosionLogic>()->CountdownTimer = static_cast<float>(countdown);
    for (size_t i = 0; i < bursts.size(); ++i) AddBurst(root, bursts[i], i, onRealTime);
  };
}

}  // namespace sv::templates
