/*
 * Converts points and poses between an object's own space and the world by walking up the parent
 * chain, one recursive call per ancestor. No world pose is stored, so a moved parent shows at once
 * in its children's results. SetParent keeps parent_ and the parents' child lists in step.
 */
#include "engine/core/transform.h"

#include <algorithm>

#include "engine/core/game_object.h"

namespace sv {

void Transform::AddChild(GameObject* child) {
  if (!children_) children_ = std::make_unique<std::vector<GameObject*>>();
  children_->push_back(child);
}

void Transform::RemoveChild(GameObject* child) {
  if (!children_) return;
  children_->erase(std::remove(children_->begin(), children_->end(), child), children_->end());
}

Vec2 Transform::TransformPoint(Vec2 local) const {
  // Scale, then rotation, then offset: with scale 2, rotation 90 and position (10, 0), local (1,
  // 0) becomes (2, 0), (0, 2), then (10, 2).
  Vec2 scaled{local.x * localScale.x, local.y * localScale.y};
  Vec2 inParent = localPosition + sv::Rotate(scaled, localRotation);
  return parent_ ? parent_->transform.TransformPoint(inParent) : inParent;
}

Vec2 Transform::InverseTransformPoint(Vec2 world) const {
  // Undoes TransformPoint in reverse order, outermost ancestor first.
  Vec2 inParent = parent_ ? parent_->transform.InverseTransformPoint(world) : world;
  Vec2 unrotated = sv::Rotate(inParent - localPosition, -localRotation);
  // A zero scale cannot be inverted, so that axis yields 0.
  return {localScale.x != 0 ? unrotated.x / localScale.x : 0,
          localScale.y != 0 ? unrotated.y / localScale.y : 0};
}

Vec2 Transform::ParentedPosition() const {
  return parent_->transform.TransformPoint(localPosition);
}

void Transform::SetParentedPosition(Vec2 world) {
  localPosition = parent_->transform.InverseTransformPoint(world);
}

float Transform::ParentedRotation() const {
  return parent_->transform.Rotation() + localRotation;
}

void Transform::SetRotation(float worldDegrees) {
  localRotation = parent_ ? worldDegrees - parent_->transform.Rotation() : worldDegrees;
}

Vec2 Transform::LossyScale() const {
  if (!parent_) return localScale;
  Vec2 p = parent_->transform.LossyScale();
  return {p.x * localScale.x, p.y * localScale.y};
}

void Transform::SetParent(GameObject* parent, bool worldPositionStays) {
  if (parent == parent_ || parent == &owner_) return;
  // The world pose must be read before parent_ changes, since both getters go through it.
  Vec2 worldPos = Position();
  float worldRot = Rotation();
  if (parent_) parent_->transform.RemoveChild(&owner_);
  parent_ = parent;
  if (parent_) parent_->transform.AddChild(&owner_);
  owner_.RefreshActiveInHierarchy();
  if (worldPositionStays) {
    SetPosition(worldPos);
    SetRotation(worldRot);
  }
}

}  // namespace sv
