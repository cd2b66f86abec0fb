/*
 * Keeps a process-wide list of live sprite renderers and turns each one into a textured quad for
 * the draw list. The constructor enters the object in the registry and the destructor takes it
 * out, both through the slot index stored in the object itself. For drawing, Size feeds
 * WorldCorners, which feeds both Bounds and AppendTo; AppendTo then hands the corners to
 * AppendWorldQuad, which maps them to target pixels and drops quads that lie wholly outside.
 */
#include "engine/render/sprite_renderer.h"

#include <algorithm>
#include <cmath>

#include "engine/core/game_object.h"
#include "engine/render/render_registry.h"

namespace sv {
namespace {
using Registry = RenderRegistry<SpriteRenderer>;
}  // namespace

size_t& SpriteRenderer::RegistrySlot(SpriteRenderer& r) {
  return r.registrySlot_;
}

SpriteRenderer::SpriteRenderer() : Component(WithoutUpdate{}) {
  Registry::Add(this, RegistrySlot);
}

SpriteRenderer::~SpriteRenderer() {
  Registry::Remove(registrySlot_);
}

const std::vector<SpriteRenderer*>& SpriteRenderer::All() {
  return Registry::Live(RegistrySlot);
}

size_t SpriteRenderer::PlacesHeld() {
  return Registry::Held();
}

Vec2 SpriteRenderer::Size() const {
  // One non-zero axis is enough to override the sprite's size on both, so {2, 0} gives a quad of
  // no height.
  if (size.x != 0 || size.y != 0) return size;
  return sprite ? sprite->size : Vec2{};
}

bool SpriteRenderer::IsVisible() const {
  return sprite != nullptr && IsActiveAndEnabled();
}

void SpriteRenderer::WorldCorners(Vec2 out[4]) const {
  const Transform& t = transform();
  Vec2 s = Size();
  Vec2 pivot = sprite ? sprite->pivot : Vec2{0.5f, 0.5f};
  // Edges are measured from the pivot, which sits at the local origin: a width of 4 with pivot.x
  // 0.25 gives left -1 and right 3.
  float left = -pivot.x * s.x, right = (1 - pivot.x) * s.x;
  float bottom = -pivot.y * s.y, top = (1 - pivot.y) * s.y;
  // Negating the edges mirrors around the pivot, not the quad's centre. The corner order stays
  // tied to the texture corners, so the image itself turns over.
  if (flipX) {
    left = -left;
    right = -right;
  }
  if (flipY) {
    bottom = -bottom;
    top = -top;
  }
  Vec2 scale = t.LossyScale();
  Vec2 origin = t.Position();
  float r = t.Rotation() * kDegToRad;
  float c = std::cos(r), sn = std::sin(r);
  const Vec2 local[4] = {{left, top}, {right, top}, {right, bottom}, {left, bottom}};
  for (int i = 0; i < 4; ++i) {
    // Scale comes before rotation and the position last, so the object turns around its pivot.
    Vec2 p{local[i].x * scale.x, local[i].y * scale.y};
    out[i] = {origin.x + p.x * c - p.y * sn, origin.y + p.x * sn + p.y * c};
  }
}

Rect SpriteRenderer::Bounds() const {
  if (!sprite) {
    Vec2 p = transform().Position();
    return {p.x, p.y, 0, 0};
  }
  Vec2 c[4];
  WorldCorners(c);
  float minX = c[0].x, maxX = c[0].x, minY = c[0].y, maxY = c[0].y;
  for (int i = 1; i < 4; ++i) {
    minX = std::min(minX, c[i].x);
    maxX = std::max(maxX, c[i].x);
    minY = std::min(minY, c[i].y);
    maxY = std::max(maxY, c[i].y);
  }
  return {minX, minY, maxX - minX, maxY - minY};
}

void SpriteRenderer::AppendTo(DrawList& list, const PixelMapping& mapping,
                              const Rect& target) const {
  // The sprite is dereferenced below without a test, so call this only when IsVisible holds or a
  // sprite is known to be set.
  Vec2 corners[4];
  WorldCorners(corners);
  AppendWorldQuad(list, DrawList::WorldLayer(sortingOrder), corners, mapping, target,
                  sprite->texture, sprite->uv, color, material);
}

bool AppendWorldQuad(DrawList& list, int64_t layer, const Vec2 corners[4],
                     const PixelMapping& mapping, const Rect& target, TextureId texture,
                     const Rect& uv, Color color, Material material) {
  DrawQuad q;
  q.texture = texture;
  q.material = material;
  const Vec2 uvs[4] = {
      {uv.x, uv.y}, {uv.x + uv.w, uv.y}, {uv.x + uv.w, uv.y + uv.h}, {uv.x, uv.y + uv.h}};
  float minX = 0, maxX = 0, minY = 0, maxY = 0;
  for (int i = 0; i < 4; ++i) {
    Vec2 p = mapping.Map(corners[i]);
    q.v[i] = {p, uvs[i], color};
    if (i == 0 || p.x < minX) minX = p.x;
    if (i == 0 || p.x > maxX) maxX = p.x;
    if (i == 0 || p.y < minY) minY = p.y;
    if (i == 0 || p.y > maxY) maxY = p.y;
  }
  // The comparisons are strict: a quad that only touches the target's edge is still added.
  if (maxX < target.x || minX > target.x + target.w || maxY < target.y ||
      minY > target.y + target.h)
    return false;
  list.Add(layer, q);
  return true;
}

}  // namespace sv
