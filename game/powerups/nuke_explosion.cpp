/*
 * Emits a ring of particles once in Start, then uses the live particles as hit circles every
 * frame. Enemies are killed through their own damage path and enemy bullets are destroyed; other
 * tags are ignored. The object destroys itself when the particle system is missing or no longer
 * alive.
 */
#include "game/powerups/nuke_explosion.h"

#include "engine/frame/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/particle_system.h"
#include "game/run/enemy_control.h"
#include "game/names/tags.h"
#include "game/services/audio_manager.h"

namespace sv {

void NukeExplosion::Start() {
  particles_ = GetComponent<ParticleSystem>();
  if (AudioManager* audio = AudioManager::Instance()) audio->PlaySFX("Nuke_Blast");
  ParticleSystem* system = particles_.Get();
  if (!system) return;
  // One particle per direction, evenly spaced, so the ring reaches the same enemies whatever
  // the cosmetic random source says.
  system->arc = 0;
  for (int k = 0; k < ringParticles; ++k) {
    // With 180 particles the step is 2 degrees, so k = 45 leaves at 90 degrees.
    system->arcStart = 360.0f * static_cast<float>(k) / static_cast<float>(ringParticles);
    system->Emit(1);
  }
}

void NukeExplosion::Update() {
  ParticleSystem* system = particles_.Get();
  if (!system || !system->IsAlive()) {
    scene().Destroy(&gameObject());
    return;
  }
  HitWhatParticlesTouch();
}

void NukeExplosion::HitWhatParticlesTouch() {
  const ParticleSystem& system = *particles_.Get();
  PhysicsWorld& physics = scene().Part<PhysicsWorld>();
  for (const Particle& p : system.Particles()) {
    // The particle's size is its diameter, hence the half for the radius. found_ is a member, so
    // one list serves all the queries.
    physics.OverlapCircle(system.WorldPosition(p), p.size * 0.5f, found_, hitLayers);
    for (Collider* collider : found_) {
      GameObject& hit = collider->gameObject();
      if (hit.CompareTag(tags::kEnemy)) {
        auto* enemy = hit.GetComponent<EnemyControl>();
        // Damage equal to the health left; the IsDead test skips an enemy that another particle
        // has already killed.
        if (enemy && !enemy->IsDead()) enemy->TakeDamage(enemy->GetHealth());
      } else if (hit.CompareTag(tags::kEnemyBullets)) {
        collider->SetEnabled(false);  // once: a bullet meets many particles of the ring
        scene().Destroy(&hit);
      }
    }
  }
}

}  // namespace sv
