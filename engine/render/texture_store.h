#pragma once
#include "engine/render/bitmap.h"
#include "engine/render/draw_list.h"

namespace sv {

// Textures of the drawing backend, for the atlas pages and the glyph atlas. Ids are never 0
// and never reused while the store lives.
class TextureStore {
 public:
  virtual ~TextureStore() = default;
  // A texture holding `pixels`. With `silhouette`, the WhiteFlash material draws the texture's
  // white silhouette. Returns 0 (and logs why) when the backend cannot make it.
  virtual TextureId CreateTexture(const Bitmap& pixels, bool silhouette) = 0;
  // Replaces the pixels of a part of a texture (its silhouette follows).
  virtual bool UpdateTexture(TextureId id, int x, int y, const Bitmap& pixels) = 0;
  virtual void DestroyTexture(TextureId id) = 0;
  // Gives a texture made without one its white silhouette, from the texture's own `pixels`;
  // false when the backend keeps none.
  virtual bool AddSilhouette(TextureId id, const Bitmap& pixels) {
    (void)id;
    (void)pixels;
    return false;
  }
};

}  // namespace sv
