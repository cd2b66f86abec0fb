#pragma once
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/cache/cache_store.h"
#include "engine/render/bitmap.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/texture_store.h"

namespace sv {

struct AtlasOptions {
  float worldScale = 1;  // raster pixels per SVG px of world art (100 px per world unit at 1)
  float uiScale = 1;     // raster pixels per reference px of interface art
  int pageSize = 2048;
  int padding = 2;
  // Where the drawn pages are kept between runs, keyed by the art files' bytes, the sprites'
  // sizes and these options; off by default.
  CacheStore cache;
  // Set the scales from the drawing target's size when the atlas is built, so the art is drawn
  // at the pixels the screen shows it at, and no larger.
  bool fitOutput = false;

  struct Scales {
    float world = 1;
    float ui = 1;
  };
  // World art at the pixels per unit a camera `worldUnitsHigh` tall shows on `output`; screen
  // art at the scale the 1920x1080 reference screen is fitted into it with.
  static Scales ScalesFor(Vec2 output, float worldUnitsHigh);
};

// The rasterised art packed into pages, before any texture exists.
struct AtlasLayout {
  struct Entry {
    Sprite* sprite;
    int page;
    int x, y, width, height;  // the picture in its page, in pixels
    std::string error;        // why the fallback picture stands in for its art; empty if drawn
  };
  std::vector<Bitmap> pages;
  std::vector<bool> worldPages;  // pages of world art, which get a white silhouette
  std::vector<Entry> entries;
  int failed = 0;          // sprites drawn as the fallback
  bool fromCache = false;  // read back from the cache rather than drawn
  uint64_t cacheKey = 0;   // the key it is kept under (with the cache on)
};

// The size in pixels the sprite's picture is drawn at.
void AtlasPictureSize(const Sprite& s, const AtlasOptions& options, int& width, int& height);

// Draws every SVG sprite of the catalogue (and the fallback picture for missing or broken art),
// world and interface art on separate pages, reading them from the cache when it holds them. A
// file that cannot be drawn logs one error naming it and the sprite becomes the fallback
// picture at its own size. The drawing runs on several threads; the pages come out the same.
AtlasLayout LayOutAtlas(SpriteCatalogue& catalogue, const AtlasOptions& options);

// The sprites the atlas holds: every sprite of the catalogue drawn from art (and the
// fallback), in the catalogue's order.
std::vector<Sprite*> AtlasSprites(SpriteCatalogue& catalogue);

// The atlas's places from the pictures' sizes alone: every sprite placed, world and interface
// art on pages of their own, the pages transparent and nothing drawn yet.
AtlasLayout PlanAtlas(const std::vector<Sprite*>& sprites, const AtlasOptions& options);

// Draws the picture of one entry into its page, with its padding (the fallback when its art
// cannot be drawn, noting why in the entry), and returns the picture alone.
Bitmap DrawAtlasEntry(AtlasLayout& layout, size_t entry, const AtlasOptions& options);

// Points the entry's sprite at its picture in `texture`, the texture of its page.
void PointSpriteAtItsPlace(const AtlasLayout& layout, const AtlasLayout::Entry& e,
                           TextureId texture);

class AtlasCacheSave;

struct AtlasReport {
  int sprites = 0;
  int pages = 0;
  int failed = 0;
  bool fromCache = false;
  double pagesMs = 0;     // drawing the pages, or reading them back from the cache
  double texturesMs = 0;  // making their textures
  // Freshly drawn pages being written to the cache on a worker thread; the last copy of the
  // report waits for it.
  std::shared_ptr<AtlasCacheSave> pendingSave;

  // Waits until the pages are in the cache (at once when nothing is being written).
  void FinishSaving();
};

// Lays out the atlas, makes one texture per page and points every sprite at its page and uv.
// With the cache on, freshly drawn pages are then kept there in the background.
AtlasReport BuildSpriteAtlas(SpriteCatalogue& catalogue, TextureStore& store,
                             const AtlasOptions& options = {});

}  // namespace sv
