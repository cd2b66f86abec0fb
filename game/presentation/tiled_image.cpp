#include "game/presentation/tiled_image.h"

#include <algorithm>
#include <cmath>

#include "engine/frame/engine.h"
#include "engine/render/sprite_renderer.h"

namespace sv {

void TiledImage::Start() {
  Layout();
}

void TiledImage::SetMainTextureOffset(Vec2 offset) {
  mainTextureOffset_ = offset;
  Layout();
}

Vec2 TiledImage::TileSize() const {
  if (!sprite || sprite->size.y <= 0) return {};
  float height = scene().Part<Camera>().HalfExtents().y * 2;
  return {sprite->size.x * height / sprite->size.y, height};
}

std::vector<SpriteRenderer*> TiledImage::Tiles() const {
  std::vector<SpriteRenderer*> out;
  for (const Ref<SpriteRenderer>& tile : tiles_) {
    if (SpriteRenderer* r = tile.Get(); r && r->Enabled()) out.push_back(r);
  }
  return out;
}

SpriteRenderer* TiledImage::TileAt(size_t index) {
  while (tiles_.size() <= index) {
    GameObject* tile = scene().Create(gameObject().name + " tile", &gameObject());
    tiles_.push_back(tile->AddComponent<SpriteRenderer>());
  }
  return tiles_[index].Get();
}

void TiledImage::Layout() {
  Vec2 tile = TileSize();
  size_t used = 0;
  if (tile.x > 0 && tile.y > 0) {
    const Camera& camera = scene().Part<Camera>();
    Vec2 half = camera.HalfExtents();
    Vec2 view = half * 2;
    Vec2 corner = camera.position - half;  // bottom-left of the visible area
    // The texture coordinate at a world point is (point - corner) / tile + offset, so whole
    // coordinates (the seams) lie at corner + (k - frac(offset)) * tile.
    float fx = mainTextureOffset_.x - std::floor(mainTextureOffset_.x);
    float fy = mainTextureOffset_.y - std::floor(mainTextureOffset_.y);
    // Enough tiles to cover the view from the first seam left of (below) it. The slack keeps
    // a picture exactly as tall as the view to one row; it leaves at most a hundred-thousandth
    // of a tile, far below a pixel, uncovered.
    auto count = [](float view, float frac, float tile) {
      return std::max(1, static_cast<int>(std::ceil((view + frac * tile) / tile - 1e-5f)));
    };
    int columns = count(view.x, fx, tile.x);
    int rows = count(view.y, fy, tile.y);
    Vec2 parentScale = transform().LossyScale();
    for (int row = 0; row < rows; ++row) {
      for (int column = 0; column < columns; ++column) {
        SpriteRenderer* r = TileAt(used++);
        if (!r) continue;
        Vec2 minCorner{corner.x + (column - fx) * tile.x, corner.y + (row - fy) * tile.y};
        r->transform().SetPosition(minCorner +
                                   Vec2{tile.x * sprite->pivot.x, tile.y * sprite->pivot.y});
        r->transform().SetRotation(0);
        r->sprite = sprite;
        r->size = {parentScale.x != 0 ? tile.x / parentScale.x : 0,
                   parentScale.y != 0 ? tile.y / parentScale.y : 0};
        r->color = color;
        r->sortingOrder = sortingOrder;
        r->SetEnabled(true);
      }
    }
  }
  for (size_t i = used; i < tiles_.size(); ++i) {
    if (SpriteRenderer* r = tiles_[i].Get()) r->SetEnabled(false);
  }
}

}  // namespace sv
