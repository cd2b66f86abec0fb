#pragma once
#include <array>
#include <cstdint>
#include <optional>

#include "engine/core/vec2.h"
#include "engine/render/draw_list.h"
#include "engine/ui/ui_affine.h"

namespace sv {

// Collects the quads of one interface element into the frame's draw list: maps the element's
// units to target pixels (y down), multiplies colours by the element's tint and its groups'
// opacity, and clips to the masks above it.
class UiMesh {
 public:
  UiMesh(DrawList& list, float targetHeight, int screenOrder, int& depth)
      : list_(list), targetHeight_(targetHeight), screenOrder_(screenOrder), depth_(depth) {}

  UiAffine toScreen;            // element units to screen pixels (y up)
  float alpha = 1;              // opacity from the groups above
  Color tint = Color::White();  // the control's look (pressed, disabled)
  std::optional<Rect> clip;     // screen pixels (y up)
  // Element units, under any map: AddRect cuts its rectangle (and the picture with it) to it,
  // AddQuad drops quads wholly outside it. A label keeps to its own rectangle this way.
  std::optional<Rect> localClip;

  // A rectangle in element units showing `uv` (texture space, origin top-left, y down).
  void AddRect(TextureId texture, const Rect& local, const Rect& uv, Color color,
               Material material = Material::Default);
  // A quad with corners in element units, in the order top-left, top-right, bottom-right,
  // bottom-left, and their texture coordinates. A triangle repeats its last corner.
  void AddQuad(TextureId texture, const std::array<Vec2, 4>& local, const std::array<Vec2, 4>& uv,
               Color color, Material material = Material::Default);

  // Target pixels per element unit.
  float PixelScale() const { return toScreen.Scale(); }

 private:
  void Emit(TextureId texture, const std::array<Vec2, 4>& screen, const std::array<Vec2, 4>& uv,
            Color color, Material material);
  Color Final(Color c) const;

  DrawList& list_;
  float targetHeight_;
  int screenOrder_;
  int& depth_;
  size_t added_ = 0;
};

// Texture coordinates of the point at fraction (fx, fy) of a rectangle (y up) showing `uv`.
inline Vec2 UvAt(const Rect& uv, float fx, float fy) {
  return {uv.x + fx * uv.w, uv.y + (1 - fy) * uv.h};
}

}  // namespace sv
