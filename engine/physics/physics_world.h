#pragma once
#include <bitset>
#include <cstdint>

namespace sv {

class Scene;

// The 2D physics of the game: layer rules, bodies, contacts (filled in by the physics module).
class PhysicsWorld {
 public:
  static constexpr int kLayers = 32;

  PhysicsWorld();
  // Whether objects on layers a and b can touch (symmetric).
  void IgnoreLayerCollision(int a, int b, bool ignore = true);
  bool LayersCollide(int a, int b) const;

  // One fixed step: bodies move and turn, contacts are found, enter events dispatched.
  void FixedStep(Scene& scene, float dt);

 private:
  std::bitset<kLayers> matrix_[kLayers];
};

}  // namespace sv
