#include "engine/physics/physics_world.h"

namespace sv {

PhysicsWorld::PhysicsWorld() {
  for (auto& row : matrix_) row.set();
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
  if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return;
  matrix_[a][b] = !ignore;
  matrix_[b][a] = !ignore;
}

bool PhysicsWorld::LayersCollide(int a, int b) const {
  if (a < 0 || b < 0 || a >= kLayers || b >= kLayers) return false;
  return matrix_[a][b];
}

void PhysicsWorld::FixedStep(Scene&, float) {}

}  // namespace sv
