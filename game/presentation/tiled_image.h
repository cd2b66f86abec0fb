#pragma once
#include <vector>

#include "engine/core/component.h"
#include "engine/core/vec2.h"

namespace sv {

struct Sprite;
class SpriteRenderer;

// A picture that repeats without end over the whole visible area, like a texture in repeat
// mode: `MainTextureOffset` (in picture widths and heights) slides it, and the fractional part
// decides where the seams fall, so any offset shows the same unbroken picture. Its height
// matches the camera's visible height (width in proportion); it is drawn as a row (or grid) of
// tiles that meet edge to edge, made once and moved as the offset changes.
class TiledImage : public Component {
 public:
  const Sprite* sprite = nullptr;
  Color color = Color::White();
  int sortingOrder = 0;

  void Start() override;

  Vec2 MainTextureOffset() const { return mainTextureOffset_; }
  void SetMainTextureOffset(Vec2 offset);

  // The world size of one repeat of the picture.
  Vec2 TileSize() const;
  // The tiles drawn now, for tests and the debug overlay.
  std::vector<SpriteRenderer*> Tiles() const;

 private:
  void Layout();
  SpriteRenderer* TileAt(size_t index);

  Vec2 mainTextureOffset_;
  std::vector<Ref<SpriteRenderer>> tiles_;
};

}  // namespace sv
