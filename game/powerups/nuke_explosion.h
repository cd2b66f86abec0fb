#pragma once
#include <cstdint>
#include <vector>

#include "engine/core/component.h"

namespace sv {

class Collider;
class ParticleSystem;

// The nuke's blast: an even ring of particles thrown out from the ship. Every frame each
// particle asks the physics world what its circle touches; an enemy it touches dies its normal
// death (drops and explosion), an enemy bullet is removed. Gone when its particles are.
class NukeExplosion : public Component {
 public:
  int ringParticles = 180;  // enough that the ring has no gap an enemy could slip through
  uint32_t hitLayers = 0;   // the layers of enemies and enemy bullets, one bit each

  void Start() override;
  void Update() override;

 private:
  void HitWhatParticlesTouch();

  Ref<ParticleSystem> particles_;
  std::vector<Collider*> found_;
};

}  // namespace sv
