#pragma once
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
  bool UpdateTexture(TextureId, int, int, const Bitmap&) override { return false; }
  void DestroyTexture(TextureId) override {}
  std::map<TextureId, Made> made;
  TextureId next = 10;
};

}  // namespace sv::testing
