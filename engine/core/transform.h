#pragma once
#include <vector>

#include "engine/core/vec2.h"

namespace sv {

class GameObject;

// Position, rotation about z (degrees) and scale, relative to the parent.
class Transform {
 public:
  explicit Transform(GameObject& owner) : owner_(owner) {}

  Vec2 localPosition;
  float localRotation = 0;
  Vec2 localScale{1, 1};

  Vec2 Position() const;
  void SetPosition(Vec2 world);
  float Rotation() const;
  void SetRotation(float worldDegrees);
  Vec2 LossyScale() const;
  void Translate(Vec2 worldDelta) { SetPosition(Position() + worldDelta); }
  // The object's +x axis in the world.
  Vec2 Right() const { return sv::Rotate({1, 0}, Rotation()); }

  Vec2 TransformPoint(Vec2 local) const;
  Vec2 InverseTransformPoint(Vec2 world) const;

  GameObject* Parent() const { return parent_; }
  // Keeps the world position and rotation when `worldPositionStays` is set.
  void SetParent(GameObject* parent, bool worldPositionStays = true);
  const std::vector<GameObject*>& Children() const { return children_; }
  GameObject& Owner() const { return owner_; }

 private:
  friend class Scene;
  GameObject& owner_;
  GameObject* parent_ = nullptr;
  std::vector<GameObject*> children_;
};

}  // namespace sv
