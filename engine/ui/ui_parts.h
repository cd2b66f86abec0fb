#pragma once
#include <vector>

namespace sv {

class CanvasGroup;
class GameObject;
class Graphic;
class RectMask;
class RectTransform;
class Screen;
class Selectable;

// The interface components of one object, found once and remembered, so the per-frame walks
// over screens (layout, drawing, hit tests) do not search every object's components each time.
// An object's entry is kept with the object and found again when it gains components; objects
// lose components only by going away.
struct UiParts {
  Screen* screen = nullptr;
  RectTransform* rect = nullptr;
  RectMask* mask = nullptr;
  std::vector<CanvasGroup*> groups;
  std::vector<Graphic*> graphics;
  std::vector<Selectable*> selectables;
  bool hasFilter = false;  // a touch filter (UiRaycastFilter) is among them

  static const UiParts& Of(const GameObject& object);
};

}  // namespace sv
