/*
 * Turns rectangles and quads in local units into tinted screen quads in a draw list. AddRect cuts
 * its rectangle to the clips and moves the texture coordinates along, but hands over to AddQuad
 * when there is no screen clip or the map isn't axis-aligned. AddQuad only drops quads that lie
 * outside and leaves the others whole. Both end in Emit, where each quad added takes the next
 * depth, so the order of calls matters.
 */
#include "engine/ui/ui_mesh.h"

#include <algorithm>

namespace sv {
namespace {

// Cuts `local` to `bounds` and `uv` along with it; false when nothing is left.
bool CutRect(Rect& local, Rect& uv, const Rect& bounds) {
  if (local.w < 0) {  // mirrored: the picture runs the other way
    local = {local.x + local.w, local.y, -local.w, local.h};
    // Position and picture are reversed together, so each edge keeps its texture coordinate: x 10,
    // w -4 becomes x 6, w 4, while uv x 0, w 1 becomes x 1, w -1.
    uv = {uv.x + uv.w, uv.y, -uv.w, uv.h};
  }
  if (local.h < 0) {
    local = {local.x, local.y + local.h, local.w, -local.h};
    uv = {uv.x, uv.y + uv.h, uv.w, -uv.h};
  }
  float x0 = std::max(local.x, bounds.x), x1 = std::min(local.x + local.w, bounds.x + bounds.w);
  float y0 = std::max(local.y, bounds.y), y1 = std::min(local.y + local.h, bounds.y + bounds.h);
  // Written as negated comparisons so that a NaN also counts as nothing left.
  if (!(x0 < x1) || !(y0 < y1)) return false;
  float fl = (x0 - local.x) / local.w, fr = (x1 - local.x) / local.w;
  float fb = (y0 - local.y) / local.h, ft = (y1 - local.y) / local.h;
  // Local y runs up but uv.y belongs to the top edge, hence 1 - ft. Keeping the upper half gives
  // fb 0.5 and ft 1, so uv starts at uv.y with half the height.
  uv = {uv.x + fl * uv.w, uv.y + (1 - ft) * uv.h, (fr - fl) * uv.w, (ft - fb) * uv.h};
  local = {x0, y0, x1 - x0, y1 - y0};
  return true;
}

}  // namespace

Color UiMesh::Final(Color c) const {
  return {c.r * tint.r, c.g * tint.g, c.b * tint.b, c.a * tint.a * alpha};
}

void UiMesh::AddRect(TextureId texture, const Rect& rect, const Rect& picture, Color color,
                     Material material) {
  // Negative sizes pass, since they mean a mirrored picture.
  if (rect.w == 0 || rect.h == 0) return;
  Rect local = rect, uv = picture;
  if (localClip && !CutRect(local, uv, *localClip)) return;
  std::array<Vec2, 4> corners = {Vec2{local.x, local.y + local.h},
                                 Vec2{local.x + local.w, local.y + local.h},
                                 Vec2{local.x + local.w, local.y}, Vec2{local.x, local.y}};
  std::array<Vec2, 4> uvs = {UvAt(uv, 0, 1), UvAt(uv, 1, 1), UvAt(uv, 1, 0), UvAt(uv, 0, 0)};
  if (!clip || !toScreen.AxisAligned()) {
    AddQuad(texture, corners, uvs, color, material);
    return;
  }
  // Clip the screen rectangle and take the texture coordinates along.
  Vec2 a = toScreen.Apply({local.x, local.y});
  Vec2 b = toScreen.Apply({local.x + local.w, local.y + local.h});
  float x0 = std::min(a.x, b.x), x1 = std::max(a.x, b.x);
  float y0 = std::min(a.y, b.y), y1 = std::max(a.y, b.y);
  float cx0 = std::max(x0, clip->x), cx1 = std::min(x1, clip->x + clip->w);
  float cy0 = std::max(y0, clip->y), cy1 = std::min(y1, clip->y + clip->h);
  if (cx0 >= cx1 || cy0 >= cy1) return;
  // Fractions of the local rectangle (mirrored maps swap the ends).
  auto fx = [&](float x) { return (x - a.x) / (b.x - a.x); };
  auto fy = [&](float y) { return (y - a.y) / (b.y - a.y); };
  // For a mirrored map with a.x 200 and b.x 100, the left edge at 100 gives fl 1 and the right
  // edge at 200 gives fr 0, so the picture stays mirrored.
  float fl = fx(cx0), fr = fx(cx1), fb = fy(cy0), ft = fy(cy1);
  std::array<Vec2, 4> screen = {Vec2{cx0, cy1}, Vec2{cx1, cy1}, Vec2{cx1, cy0}, Vec2{cx0, cy0}};
  std::array<Vec2, 4> clippedUv = {UvAt(uv, fl, ft), UvAt(uv, fr, ft), UvAt(uv, fr, fb),
                                   UvAt(uv, fl, fb)};
  Emit(texture, screen, clippedUv, color, material);
}

void UiMesh::AddQuad(TextureId texture, const std::array<Vec2, 4>& local,
                     const std::array<Vec2, 4>& uv, Color color, Material material) {
  if (localClip) {
    float x0 = local[0].x, x1 = x0, y0 = local[0].y, y1 = y0;
    for (const Vec2& p : local) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    const Rect& c = *localClip;
    if (x1 <= c.x || x0 >= c.x + c.w || y1 <= c.y || y0 >= c.y + c.h) return;
  }
  std::array<Vec2, 4> screen;
  for (int i = 0; i < 4; ++i) screen[i] = toScreen.Apply(local[i]);
  if (clip) {
    float x0 = screen[0].x, x1 = x0, y0 = screen[0].y, y1 = y0;
    for (const Vec2& p : screen) {
      x0 = std::min(x0, p.x), x1 = std::max(x1, p.x);
      y0 = std::min(y0, p.y), y1 = std::max(y1, p.y);
    }
    // Tests the bounding box only, so a rotated quad whose box overlaps the clip is kept.
    if (x1 < clip->x || x0 > clip->x + clip->w || y1 < clip->y || y0 > clip->y + clip->h) return;
  }
  Emit(texture, screen, uv, color, material);
}

void UiMesh::Emit(TextureId texture, const std::array<Vec2, 4>& screen,
                  const std::array<Vec2, 4>& uv, Color color, Material material) {
  Color c = Final(color);
  // Tested after tint and alpha are applied; a quad dropped here uses up no depth.
  if (c.a <= 0) return;
  DrawQuad q;
  q.texture = texture;
  q.material = material;
  for (int i = 0; i < 4; ++i) {
    // Flips y from up to down: on a target 1080 high, 1000 becomes 80.
    q.v[i].position = {screen[i].x, targetHeight_ - screen[i].y};
    q.v[i].uv = uv[i];
    q.v[i].color = c;
  }
  list_.Add(DrawList::ScreenLayer(screenOrder_, depth_++), q);
  ++added_;
}

}  // namespace sv
