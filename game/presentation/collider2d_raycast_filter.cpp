#include "game/presentation/collider2d_raycast_filter.h"

#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/physics/collider.h"
#include "engine/render/camera.h"
#include "engine/ui/rect_transform.h"

namespace sv {

void Collider2DRaycastFilter::Awake() {
  mycollider = GetComponent<Collider>();
  rectTransform = GetComponent<RectTransform>();
  if (!mycollider)
    Log::Warning("Collider2DRaycastFilter on '" + gameObject().name + "' has no collider");
  gameObject().layer = kUiLayer;
  PhysicsWorld& physics = scene().Part<PhysicsWorld>();
  for (int layer = 0; layer < PhysicsWorld::kLayers; ++layer)
    physics.IgnoreLayerCollision(kUiLayer, layer);
}

bool Collider2DRaycastFilter::IsRaycastLocationValid(Vec2 screenPoint,
                                                     const Camera* eventCamera) const {
  const Collider* collider = mycollider.Get();
  if (!collider) return true;  // nothing to narrow by: the rectangle decides
  // Interface objects are laid out in screen pixels, so on an overlay screen the point on the
  // element's plane is the screen point itself; a screen seen through a camera maps through it.
  Vec2 onPlane = eventCamera ? eventCamera->ScreenToWorldPoint(screenPoint) : screenPoint;
  return collider->OverlapPoint(onPlane);
}

}  // namespace sv
