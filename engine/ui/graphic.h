#pragma once
#include "engine/core/component.h"
#include "engine/core/vec2.h"
#include "engine/render/color_target.h"

namespace sv {

class UiMesh;

// Something an interface element shows: a picture or a label. Drawn while enabled on an
// active object of a shown screen, in tree order (a parent below its children, siblings in
// order). A raycast target takes touches inside its rectangle, which also keeps them from
// the elements beneath.
class Graphic : public Component, public ColorTarget {
 public:
  Color color = Color::White();
  bool raycastTarget = true;
  // Multiplies the colour when drawn; buttons and toggles set it for their pressed and
  // disabled looks.
  Color tint = Color::White();

  Color AnimatedColor() const override { return color; }
  void SetAnimatedColor(Color c) override { color = c; }

  // Adds the quads for the element's rectangle `rect` (element units, relative to the pivot).
  virtual void Populate(UiMesh& mesh, const Rect& rect) = 0;
  // Whether a point in element units counts as a touch of this graphic.
  virtual bool HitLocal(Vec2 local, const Rect& rect) const { return rect.Contains(local); }
};

}  // namespace sv
