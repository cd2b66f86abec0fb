/*
 * Turns a picture element into textured quads: one quad, nine cells, or a part of the picture cut
 * by a fraction. Populate picks the path by type, and the sliced path falls back to the simple one
 * when it has no sprite, borders or pixel size to work with. Element rectangles are y up while
 * texture rectangles are y down, so the cut paths hand UvAt fractions counted from the bottom left
 * and take top-left and bottom-right texture corners from it.
 */
#include "engine/ui/image.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_mesh.h"

namespace sv {
namespace {

const Rect kFullUv{0, 0, 1, 1};

}  // namespace

float Image::FillAmount() const {
  // The finite test is needed because std::clamp passes NaN through. Infinity also becomes 0,
  // while 1.5 becomes 1.
  return std::isfinite(fillAmount) ? std::clamp(fillAmount, 0.0f, 1.0f) : 0.0f;
}

void Image::Populate(UiMesh& mesh, const Rect& rect) {
  switch (type) {
    case Type::Simple:
      PopulateSimple(mesh, rect);
      break;
    case Type::Sliced:
      PopulateSliced(mesh, rect);
      break;
    case Type::Filled:
      PopulateFilled(mesh, rect);
      break;
  }
}

Rect Image::FittedRect(const Rect& rect) const {
  if (!preserveAspect || !sprite || sprite->pixelSize.x <= 0 || sprite->pixelSize.y <= 0)
    return rect;
  float aspect = sprite->pixelSize.x / sprite->pixelSize.y;
  float w = rect.w, h = rect.h;
  // A square sprite in a 200 by 100 rectangle compares 2 with 1, so the width drops to 100 and 50
  // stays free on each side. The floor under the height avoids dividing by zero.
  if (w / std::max(h, 1e-6f) > aspect) {
    w = h * aspect;
  } else {
    h = w / aspect;
  }
  return {rect.x + (rect.w - w) * 0.5f, rect.y + (rect.h - h) * 0.5f, w, h};
}

void Image::PopulateSimple(UiMesh& mesh, const Rect& rect) {
  TextureId texture = sprite ? sprite->texture : 0;
  mesh.AddRect(texture, FittedRect(rect), sprite ? sprite->uv : kFullUv, color, material);
}

void Image::PopulateSliced(UiMesh& mesh, const Rect& rect) {
  if (!sprite || !border.Any() || sprite->pixelSize.x <= 0 || sprite->pixelSize.y <= 0) {
    PopulateSimple(mesh, rect);
    return;
  }
  AddSlicedSprite(mesh, *sprite, border, rect, color, material);
}

void AddSlicedSprite(UiMesh& mesh, const Sprite& sprite, const SliceBorder& border,
                     const Rect& rect, Color color, Material material) {
  // Borders shrink together when the rectangle is smaller than both of them.
  float left = border.left, right = border.right, bottom = border.bottom, top = border.top;
  // Borders of 30 and 10 on a width of 20 give k = 0.5, so they become 15 and 5 and the middle
  // column vanishes.
  if (left + right > rect.w && left + right > 0) {
    float k = rect.w / (left + right);
    left *= k, right *= k;
  }
  if (bottom + top > rect.h && bottom + top > 0) {
    float k = rect.h / (bottom + top);
    bottom *= k, top *= k;
  }
  const Vec2 px = sprite.pixelSize;
  if (px.x <= 0 || px.y <= 0) return;
  const float xs[4] = {rect.x, rect.x + left, rect.x + rect.w - right, rect.x + rect.w};
  const float ys[4] = {rect.y, rect.y + bottom, rect.y + rect.h - top, rect.y + rect.h};
  // Texture cuts use the borders before shrinking, so a squeezed corner still shows its whole
  // artwork, only smaller. A 16 pixel border on a 64 pixel sprite cuts at 0.25.
  const float us[4] = {0, border.left / px.x, 1 - border.right / px.x, 1};
  const float vs[4] = {0, border.bottom / px.y, 1 - border.top / px.y, 1};
  const Rect& uv = sprite.uv;
  for (int j = 0; j < 3; ++j) {
    for (int i = 0; i < 3; ++i) {
      Rect cell{xs[i], ys[j], xs[i + 1] - xs[i], ys[j + 1] - ys[j]};
      // A zero border leaves an empty row or column; a sprite with only left and right borders
      // gives three quads.
      if (cell.w <= 0 || cell.h <= 0) continue;
      Vec2 uvLo = UvAt(uv, us[i], vs[j + 1]);  // top-left of the cell in the texture
      Vec2 uvHi = UvAt(uv, us[i + 1], vs[j]);  // bottom-right
      mesh.AddRect(sprite.texture, cell, {uvLo.x, uvLo.y, uvHi.x - uvLo.x, uvHi.y - uvLo.y}, color,
                   material);
    }
  }
}

void Image::PopulateFilled(UiMesh& mesh, const Rect& full) {
  const Rect rect = FittedRect(full);
  const float amount = FillAmount();
  if (amount <= 0) return;
  TextureId texture = sprite ? sprite->texture : 0;
  const Rect& uv = sprite ? sprite->uv : kFullUv;

  if (fillMethod == FillMethod::Horizontal || fillMethod == FillMethod::Vertical) {
    float f0x = 0, f1x = 1, f0y = 0, f1y = 1;
    if (fillMethod == FillMethod::Horizontal) {
      // Any origin but Right fills from the left here, and any but Top fills from the bottom
      // below.
      if (fillOrigin == FillOrigin::Right)
        f0x = 1 - amount;
      else
        f1x = amount;
    } else {
      if (fillOrigin == FillOrigin::Top)
        f0y = 1 - amount;
      else
        f1y = amount;
    }
    Rect part{rect.x + f0x * rect.w, rect.y + f0y * rect.h, (f1x - f0x) * rect.w,
              (f1y - f0y) * rect.h};
    // The texture is cut by the same fractions as the rectangle, so the picture is revealed rather
    // than squeezed. Filling 0.25 from the right of a 200 wide rectangle draws the last 50 units
    // with the last quarter of the texture.
    Vec2 uvLo = UvAt(uv, f0x, f1y), uvHi = UvAt(uv, f1x, f0y);
    mesh.AddRect(texture, part, {uvLo.x, uvLo.y, uvHi.x - uvLo.x, uvHi.y - uvLo.y}, color,
                 material);
    return;
  }

  // Radial: a sweep around the centre starting at the middle of the origin edge. The square
  // of fractions is cut into four quarters around the centre; each quarter is one quad (or a
  // triangle when it is less than half covered).
  auto point = [&](Vec2 f) { return Vec2{rect.x + f.x * rect.w, rect.y + f.y * rect.h}; };
  auto uvOf = [&](Vec2 f) { return UvAt(uv, f.x, f.y); };
  // Start direction (fractions from the centre) of the sweep.
  float startAngle = 0;  // degrees, counter-clockwise from +x
  switch (fillOrigin) {
    case FillOrigin::Right:
      startAngle = 0;
      break;
    case FillOrigin::Top:
      startAngle = 90;
      break;
    case FillOrigin::Left:
      startAngle = 180;
      break;
    case FillOrigin::Bottom:
      startAngle = 270;
      break;
  }
  // Angles grow counter-clockwise because y points up, so a clockwise sweep subtracts.
  const float dir = fillClockwise ? -1.0f : 1.0f;
  const float sweep = amount * 360.0f;
  // The point where a ray from the centre at `angle` meets the square [0,1]^2.
  auto edgePoint = [](float angleDeg) {
    float r = angleDeg * kDegToRad;
    float dx = std::cos(r), dy = std::sin(r);
    // Dividing by the larger component pushes the direction out to the square's edge: 0 degrees
    // gives (1, 0.5) and 45 degrees gives the corner (1, 1).
    float m = std::max(std::fabs(dx), std::fabs(dy));
    return Vec2{0.5f + 0.5f * dx / m, 0.5f + 0.5f * dy / m};
  };
  const Vec2 c{0.5f, 0.5f};
  for (int q = 0; q < 4; ++q) {
    float from = q * 90.0f;
    // An amount of 0.3 sweeps 108 degrees: one full quarter, then a piece of 18 degrees, then the
    // loop stops.
    if (from >= sweep) break;
    float to = std::min(sweep, from + 90.0f);
    float a0 = startAngle + dir * from;
    float a1 = startAngle + dir * to;
    float amid = startAngle + dir * (from + 45.0f);
    Vec2 p0 = edgePoint(a0);
    Vec2 p2 = edgePoint(a1);
    std::array<Vec2, 4> f;
    // Start angles are multiples of 90, so the middle of a quarter is exactly a corner of the
    // square. A piece reaching past it must bend there; a shorter one repeats its last point and
    // collapses to a triangle.
    if (to - from > 45.0f) {
      f = {c, p0, edgePoint(amid), p2};  // through the corner
    } else {
      f = {c, p0, p2, p2};
    }
    std::array<Vec2, 4> local, uvs;
    for (int i = 0; i < 4; ++i) {
      local[i] = point(f[i]);
      uvs[i] = uvOf(f[i]);
    }
    mesh.AddQuad(texture, local, uvs, color, material);
  }
}

}  // namespace sv
