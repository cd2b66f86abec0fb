#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/render/color_target.h"
#include "engine/render/draw_list.h"
#include "engine/render/pixel_mapping.h"
#include "engine/render/sprite.h"

namespace sv {

// Draws a sprite at its object's transform: tinted by `color`, ordered by `sortingOrder`
// (higher on top; equal orders in creation order), mirrored by flipX/flipY, with a material.
// Drawn while the component is enabled and its object active.
class SpriteRenderer : public Component, public ColorTarget {
 public:
  SpriteRenderer();
  explicit SpriteRenderer(const Sprite* sprite) : SpriteRenderer() { this->sprite = sprite; }
  ~SpriteRenderer() override;

  // Drawing reads the fields as they stand: nothing to do every frame.
  void Update() final {}

  const Sprite* sprite = nullptr;
  Color color = Color::White();
  int sortingOrder = 0;
  bool flipX = false;
  bool flipY = false;
  Material material = Material::Default;
  // Drawn size in the object's local units; zero means the sprite's own size.
  Vec2 size;

  // The drawing size in local units (before the object's scale).
  Vec2 Size() const;
  // The world-space box around the drawn quad (at the object's position when nothing is drawn).
  Rect Bounds() const;
  // The quad's world corners: top-left, top-right, bottom-right, bottom-left.
  void WorldCorners(Vec2 out[4]) const;

  Color AnimatedColor() const override { return color; }
  void SetAnimatedColor(Color c) override { color = c; }

  // Whether this frame draws it: enabled, on an active object, with a sprite.
  bool IsVisible() const;
  // Appends the quad unless it lies wholly outside `target` (in target pixels).
  void AppendTo(DrawList& list, const PixelMapping& mapping, const Rect& target) const;

  // Every live sprite renderer, in creation order.
  static const std::vector<SpriteRenderer*>& All();
  // Places the list of live renderers holds; stays near the largest crowd alive at once.
  static size_t PlacesHeld();

 private:
  static size_t& RegistrySlot(SpriteRenderer& renderer);
  size_t registrySlot_ = 0;
};

// Fills one quad whose world corners are `corners` (TL, TR, BR, BL) with `uv` of a texture.
// Returns false (and adds nothing) when the quad lies wholly outside `target`.
bool AppendWorldQuad(DrawList& list, int64_t layer, const Vec2 corners[4],
                     const PixelMapping& mapping, const Rect& target, TextureId texture,
                     const Rect& uv, Color color, Material material);

}  // namespace sv
