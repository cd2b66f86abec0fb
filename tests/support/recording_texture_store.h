#pragma once
#include <algorithm>
#include <map>

#include "engine/render/bitmap.h"
#include "engine/render/texture_store.h"

namespace sv::testing {

// Records what is asked of a texture store: every texture's pixels and silhouette flag.
class RecordingTextureStore : public TextureStore {
 public:
  struct Made {
    Bitmap pixels;
    bool silhouette;
  };
  TextureId CreateTexture(const Bitmap& pixels, bool silhouette) override {
    made[next] = {pixels, silhouette};
    return next++;
  }
  // Copies the part into the recorded pixels, as a backend's texture would take it.
  bool UpdateTexture(TextureId id, int x, int y, const Bitmap& part) override {
    auto it = made.find(id);
    if (it == made.end()) return false;
    Bitmap& pixels = it->second.pixels;
    if (x < 0 || y < 0 || x + part.width > pixels.width || y + part.height > pixels.height)
      return false;
    for (int row = 0; row < part.height; ++row) {
      std::copy_n(part.Pixel(0, row), static_cast<size_t>(part.width) * 4,
                  pixels.Pixel(x, y + row));
    }
    ++updates;
    return true;
  }
  void DestroyTexture(TextureId) override {}
  bool AddSilhouette(TextureId id, const Bitmap&) override {
    auto it = made.find(id);
    if (it == made.end() || it->second.silhouette) return false;
    it->second.silhouette = true;
    return true;
  }
  std::map<TextureId, Made> made;
  TextureId next = 10;
  int updates = 0;
};

}  // namespace sv::testing
