#include "engine/physics/rigidbody.h"

#include "engine/core/game_object.h"
#include "engine/core/scene.h"
#include "engine/physics/physics_world.h"

namespace sv {

Rigidbody::~Rigidbody() {
  if (world_) world_->Unregister(*this);
}

Vec2 Rigidbody::Position() const {
  return transform().Position();
}

void Rigidbody::SetPosition(Vec2 world) {
  transform().SetPosition(world);
}

float Rigidbody::Rotation() const {
  return transform().Rotation();
}

void Rigidbody::SetRotation(float worldDegrees) {
  transform().SetRotation(worldDegrees);
}

void Rigidbody::OnEnable() {
  scene().Part<PhysicsWorld>().Register(*this);
}

void Rigidbody::OnDisable() {
  if (world_) world_->Unregister(*this);
}

void Rigidbody::OnDestroy() {
  if (world_) world_->Unregister(*this);
}

void Rigidbody::Integrate(float dt) {
  Transform& t = transform();
  if (velocity.x != 0 || velocity.y != 0) {
    if (t.Parent()) {
      t.Translate(velocity * dt);
    } else {
      t.localPosition += velocity * dt;
    }
  }
  // The world angle is the parent's plus the local one, so turning the local angle turns
  // the body by the same amount in the world.
  t.localRotation += angularVelocity * dt;
}

}  // namespace sv
