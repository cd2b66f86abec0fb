/*
 * Creates scene objects that carry a RectTransform, either with a given size, offset and anchor or
 * stretched over their parent. The returned pointer lets the caller go on to add its own
 * components.
 */
#include "engine/ui/ui_element.h"

#include "engine/core/scene.h"
#include "engine/ui/rect_transform.h"

namespace sv::ui {

GameObject* Element(Scene& scene, const std::string& name, GameObject* parent, Vec2 position,
                    Vec2 size, Vec2 anchor) {
  GameObject* object = scene.Create(name, parent);
  auto* rect = object->AddComponent<RectTransform>();
  rect->SetAnchor(anchor);
  rect->anchoredPosition = position;
  rect->sizeDelta = size;
  return object;
}

GameObject* Stretched(Scene& scene, const std::string& name, GameObject* parent) {
  GameObject* object = scene.Create(name, parent);
  object->AddComponent<RectTransform>()->Stretch();
  return object;
}

}  // namespace sv::ui
