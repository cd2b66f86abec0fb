#pragma once
#include <memory>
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

  // A root object's world pose is its local one: only a child goes through its parents.
  Vec2 Position() const { return parent_ ? ParentedPosition() : localPosition; }
  void SetPosition(Vec2 world) {
    if (parent_) {
      SetParentedPosition(world);
    } else {
      localPosition = world;
    }
  }
  float Rotation() const { return parent_ ? ParentedRotation() : localRotation; }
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
  const std::vector<GameObject*>& Children() const { return children_ ? *children_ : kNoChildren; }

 private:
  friend class Scene;
  Vec2 ParentedPosition() const;
  void SetParentedPosition(Vec2 world);
  float ParentedRotation() const;
  void AddChild(GameObject* child);
  void RemoveChild(GameObject* child);
  static inline const std::vector<GameObject*> kNoChildren;
  GameObject& owner_;
  GameObject* parent_ = nullptr;
  // Most objects (every bullet) have none: the list is made for the first child.
  std::unique_ptr<std::vector<GameObject*>> children_;
};

}  // namespace sv
