#pragma once
#include <cstdint>

#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace sv {

class PhysicsWorld;

// A physics body: every fixed step moves its object by `velocity` and turns it by
// `angularVelocity`. No forces act in this game and contacts push nothing apart, so a
// kinematic body moves exactly as a dynamic one; `isKinematic` is kept for the templates
// that mark their bodies so.
class Rigidbody : public Component {
 public:
  Vec2 velocity;              // world units per second
  float angularVelocity = 0;  // degrees per second, counter-clockwise
  bool isKinematic = false;

  Rigidbody() : Component(WithoutUpdate{}) {}
  ~Rigidbody() override;

  // Bodies move in the fixed step: nothing to do every frame.
  void Update() final {}

  // The body's world position and angle (its object's transform).
  Vec2 Position() const;
  void SetPosition(Vec2 world);
  float Rotation() const;
  void SetRotation(float worldDegrees);

  void OnEnable() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  friend class PhysicsWorld;
  void Integrate(float dt);

  PhysicsWorld* world_ = nullptr;
  uint32_t slot_ = 0;
};

}  // namespace sv
