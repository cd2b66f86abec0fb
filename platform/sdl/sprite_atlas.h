#pragma once
#include <vector>

#include "engine/render/bitmap.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/texture_store.h"

namespace sv {

struct AtlasOptions {
  float worldScale = 1;  // raster pixels per SVG px of world art (100 px per world unit at 1)
  float uiScale = 1;     // raster pixels per reference px of interface art
  int pageSize = 2048;
  int padding = 2;
};

// The rasterised art packed into pages, before any texture exists.
struct AtlasLayout {
  struct Entry {
    Sprite* sprite;
    int page;
    int x, y, width, height;  // the picture in its page, in pixels
  };
  std::vector<Bitmap> pages;
  std::vector<bool> worldPages;  // pages of world art, which get a white silhouette
  std::vector<Entry> entries;
  int failed = 0;  // sprites drawn as the fallback
};

// Draws every SVG sprite of the catalogue (and the fallback picture for missing or broken art),
// world and interface art on separate pages. A file that cannot be drawn logs one error naming
// it and the sprite becomes the fallback picture at its own size.
AtlasLayout LayOutAtlas(SpriteCatalogue& catalogue, const AtlasOptions& options);

struct AtlasReport {
  int sprites = 0;
  int pages = 0;
  int failed = 0;
};

// Lays out the atlas, makes one texture per page and points every sprite at its page and uv.
AtlasReport BuildSpriteAtlas(SpriteCatalogue& catalogue, TextureStore& store,
                             const AtlasOptions& options = {});

}  // namespace sv
