#include "game/scenes/templates/nuke_blast.h"

#include "engine/render/particle_system.h"
#include "engine/render/sprite_catalogue.h"
#include "game/powerups/nuke_explosion.h"
#include "game/scenes/templates/enemy_layers.h"
#include "game/services/reduced_flashing.h"

namespace sv::templates {

namespace {

constexpr int kBlastSortingOrder = 9;  // over enemies and their bullets, under the ship
constexpr float kSpeed = 12;           // world units per second
constexpr float kLifetime = 1.6f;      // the ring then spans more than the screen's width
constexpr float kStartRadius = 0.3f;
// The shock ring's bright rim lies at 0.45 of its picture's size.
constexpr float kRimShare = 0.45f;
const Color kHot{1.0f, 0.86f, 0.55f, 1};
const Color kEmber{1.0f, 0.32f, 0.12f, 0};

ParticleSystem& System(GameObject& object, const Sprite* sprite) {
  auto* system = object.AddComponent<ParticleSystem>();
  system->looping = false;
  system->simulationSpace = SimulationSpace::Local;  // the blast moves with the ship
  system->sprite = sprite;
  system->material = Material::Additive;
  system->sortingOrder = kBlastSortingOrder;
  system->startLifetime = {kLifetime, kLifetime};
  system->duration = kLifetime;
  return *system;
}

}  // namespace

Template NukeBlast(const SpriteCatalogue& sprites) {
  const Sprite* glow = sprites.Find("glow", "nuke blast");
  const Sprite* ring = sprites.Find("nuke_ring", "nuke blast");
  const Sprite* flash = sprites.Find("flash_glow", "nuke blast");
  return [glow, ring, flash](GameObject& root) {
    root.name = "NukeExplosion";
    // The killing ring: NukeExplosion emits it, one particle per direction.
    ParticleSystem& hot = System(root, glow);
    hot.playOnAwake = false;
    hot.collision = true;
    hot.maxParticles = 256;
    hot.startSpeed = {kSpeed, kSpeed};
    hot.startSize = {0.7f, 0.7f};
    hot.sizeOverLifetime.keys = {{0, 1}, {1, 2.2f}};
    hot.colorOverLifetime.keys = {{0, kHot}, {0.7f, Color{1, 0.55f, 0.2f, 0.8f}}, {1, kEmber}};
    hot.radius = kStartRadius;
    hot.emitFromEdge = true;
    auto* blast = root.AddComponent<NukeExplosion>();
    blast->hitLayers = (1u << kEnemyLayer) | (1u << kEnemyBulletLayer);

    // The shock ring grows with the particles, its rim on theirs.
    GameObject* shock = root.scene().Create("ShockRing", &root);
    ParticleSystem& wave = System(*shock, ring);
    wave.bursts = {ParticleBurst{0, 1, 1, 1, 0.01f}};
    wave.startSpeed = {0, 0};
    wave.startSize = {1, 1};
    float endRadius = kStartRadius + kSpeed * kLifetime;
    wave.sizeOverLifetime.keys = {{0, kStartRadius / kRimShare}, {1, endRadius / kRimShare}};
    wave.colorOverLifetime.keys = {{0, ReducedFlashing::Softened(Color::White())},
                                   {0.75f, ReducedFlashing::Softened(Color{1, 0.8f, 0.6f, 0.7f})},
                                   {1, Color{1, 0.5f, 0.3f, 0}}};

    // The flash at the ship, quick and bright (dim and smaller when flashing is reduced).
    GameObject* core = root.scene().Create("Flash", &root);
    ParticleSystem& burst = System(*core, flash);
    burst.bursts = {ParticleBurst{0, 1, 1, 1, 0.01f}};
    burst.startLifetime = {0.45f, 0.45f};
    burst.duration = 0.45f;
    burst.startSpeed = {0, 0};
    const float flashSize = 5 * (ReducedFlashing::IsOn() ? 0.7f : 1.0f);
    burst.startSize = {flashSize, flashSize};
    burst.sizeOverLifetime.keys = {{0, 0.6f}, {1, 2.2f}};
    burst.colorOverLifetime.keys = {{0, ReducedFlashing::Softened(kHot)},
                                    {1, Color{1, 0.6f, 0.3f, 0}}};
  };
}

}  // namespace sv::templates
