#include "game/scenes/screens/follow_world_object.h"

#include "engine/core/scene.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace sv {

void FollowWorldObject::Follow() {
  GameObject* followed = target ? target() : nullptr;
  auto* rect = GetComponent<RectTransform>();
  if (!followed || !rect) return;
  Vec2 viewport = scene().Part<Camera>().WorldToViewportPoint(followed->transform.Position());
  rect->SetAnchor(viewport);
  rect->anchoredPosition = {0, 0};
}

}  // namespace sv
