#include "platform/sdl/sprite_atlas.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>

#include "engine/core/log.h"
#include "engine/core/parallel_for.h"
#include "engine/render/atlas_packer.h"
#include "platform/sdl/atlas_cache.h"
#include "platform/sdl/svg_rasterizer.h"

namespace sv {
namespace {

constexpr size_t kDrawThreads = 8;

// Draws one picture at the size it has in the atlas; safe on any thread: it only reads the
// sprite, and each call has its own librsvg handle and cairo surface. Returns why the fallback
// stands in for the art, or nothing when the art was drawn.
std::string DrawPicture(const Sprite& s, int w, int h, Bitmap& pixels) {
  if (s.fallback) {
    pixels = FallbackPicture(w, h);
    return {};
  }
  std::string error;
  if (RasterizeSvgFile(s.file, w, h, pixels, error)) return {};
  pixels = FallbackPicture(w, h);
  return "sprite \"" + s.name + "\": cannot draw " + s.file + ": " + error +
         "; drawing the fallback instead";
}

// Places one group of pictures (world or interface art) on pages of its own.
void Plan(const std::vector<Sprite*>& group, bool world, const AtlasOptions& options,
          AtlasLayout& out) {
  if (group.empty()) return;
  std::vector<ShelfPacker::Size> sizes;
  sizes.reserve(group.size());
  for (const Sprite* s : group) {
    int w = 0, h = 0;
    AtlasPictureSize(*s, options, w, h);
    sizes.push_back({w, h});
  }
  ShelfPacker packer(options.pageSize, options.padding);
  std::vector<AtlasSlot> slots = packer.Pack(sizes);
  size_t firstPage = out.pages.size();
  for (const AtlasPageSize& p : packer.Pages()) {
    out.pages.emplace_back(p.width, p.height);
    out.worldPages.push_back(world);
  }
  for (size_t i = 0; i < group.size(); ++i) {
    int page = static_cast<int>(firstPage) + slots[i].page;
    out.entries.push_back(
        {group[i], page, slots[i].x, slots[i].y, slots[i].width, slots[i].height, {}});
  }
}

// A sprite whose art cannot be drawn says so and becomes the fallback, whether its picture was
// drawn now or read back from the cache.
void ReportFailures(const AtlasLayout& layout) {
  for (const AtlasLayout::Entry& e : layout.entries) {
    if (e.error.empty()) continue;
    Log::Error(e.error);
    e.sprite->fallback = true;
  }
}

// Every picture, the largest started first so that the longest ones do not come last, each
// drawn straight into its page (the padded boxes of two pictures never share a pixel).
AtlasLayout DrawAndPack(const std::vector<Sprite*>& sprites, const AtlasOptions& options) {
  AtlasLayout layout = PlanAtlas(sprites, options);
  std::vector<size_t> order(layout.entries.size());
  std::iota(order.begin(), order.end(), 0);
  auto area = [&](size_t i) { return layout.entries[i].width * layout.entries[i].height; };
  std::stable_sort(order.begin(), order.end(),
                   [&](size_t a, size_t b) { return area(a) > area(b); });
  ParallelFor(order.size(), kDrawThreads,
              [&](size_t k) { DrawAtlasEntry(layout, order[k], options); });
  for (const AtlasLayout::Entry& e : layout.entries) layout.failed += e.error.empty() ? 0 : 1;
  return layout;
}

}  // namespace

void AtlasPictureSize(const Sprite& s, const AtlasOptions& options, int& width, int& height) {
  float scale = s.space == SpriteSpace::World ? options.worldScale : options.uiScale;
  // A picture larger than a page (with its padding) is drawn smaller, keeping its shape, so
  // no page outgrows the texture size phones can hold.
  const float room = static_cast<float>(std::max(1, options.pageSize - 2 * options.padding));
  const float largest = std::max(s.pixelSize.x, s.pixelSize.y) * scale;
  if (largest > room) scale *= room / largest;
  width =
      std::clamp(static_cast<int>(std::lround(s.pixelSize.x * scale)), 1, static_cast<int>(room));
  height =
      std::clamp(static_cast<int>(std::lround(s.pixelSize.y * scale)), 1, static_cast<int>(room));
}

std::vector<Sprite*> AtlasSprites(SpriteCatalogue& catalogue) {
  std::vector<Sprite*> sprites;
  for (Sprite* s : catalogue.All()) {
    // Sprites made in code with a texture of their own keep it.
    if (s->file.empty() && !s->fallback) continue;
    sprites.push_back(s);
  }
  return sprites;
}

AtlasLayout PlanAtlas(const std::vector<Sprite*>& sprites, const AtlasOptions& options) {
  AtlasLayout layout;
  std::vector<Sprite*> world, ui;
  for (Sprite* s : sprites) (s->space == SpriteSpace::World ? world : ui).push_back(s);
  Plan(world, true, options, layout);
  Plan(ui, false, options, layout);
  return layout;
}

Bitmap DrawAtlasEntry(AtlasLayout& layout, size_t entry, const AtlasOptions& options) {
  AtlasLayout::Entry& e = layout.entries[entry];
  Bitmap pixels;
  e.error = DrawPicture(*e.sprite, e.width, e.height, pixels);
  BlitExtruded(layout.pages[static_cast<size_t>(e.page)], pixels, e.x, e.y, options.padding);
  return pixels;
}

void PointSpriteAtItsPlace(const AtlasLayout& layout, const AtlasLayout::Entry& e,
                           TextureId texture) {
  const Bitmap& page = layout.pages[static_cast<size_t>(e.page)];
  float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
  e.sprite->texture = texture;
  e.sprite->uv = {static_cast<float>(e.x) / pw, static_cast<float>(e.y) / ph,
                  static_cast<float>(e.width) / pw, static_cast<float>(e.height) / ph};
}

AtlasOptions::Scales AtlasOptions::ScalesFor(Vec2 output, float worldUnitsHigh) {
  Scales scales;
  if (output.x <= 0 || output.y <= 0 || worldUnitsHigh <= 0) return scales;
  scales.world = output.y / (worldUnitsHigh * SpriteCatalogue::kPixelsPerUnit);
  scales.ui = std::min(output.x / 1920.0f, output.y / 1080.0f);
  return scales;
}

AtlasLayout LayOutAtlas(SpriteCatalogue& catalogue, const AtlasOptions& options) {
  const std::vector<Sprite*> sprites = AtlasSprites(catalogue);
  AtlasLayout layout;
  uint64_t key = 0;
  if (options.cache.Enabled()) {
    key = AtlasCacheKey(sprites, options);
    std::string problem;
    switch (LoadCachedAtlas(options.cache, key, sprites, options, layout, problem)) {
      case CacheStore::Lookup::Hit:
        ReportFailures(layout);
        return layout;
      case CacheStore::Lookup::Damaged:
        Log::Warning("sprite atlas cache: " + options.cache.PathOf("atlas", key, ".bin").string() +
                     ": " + problem + "; drawing the art again");
        break;
      case CacheStore::Lookup::Miss:
        break;
    }
  }
  layout = DrawAndPack(sprites, options);
  layout.cacheKey = key;
  ReportFailures(layout);
  return layout;
}

void AtlasReport::FinishSaving() {
  if (pendingSave) pendingSave->Wait();
}

AtlasReport BuildSpriteAtlas(SpriteCatalogue& catalogue, TextureStore& store,
                             const AtlasOptions& options) {
  using Clock = std::chrono::steady_clock;
  const Clock::time_point start = Clock::now();
  AtlasLayout layout = LayOutAtlas(catalogue, options);
  const Clock::time_point laidOut = Clock::now();
  std::vector<TextureId> textures;
  for (size_t p = 0; p < layout.pages.size(); ++p) {
    textures.push_back(store.CreateTexture(layout.pages[p], layout.worldPages[p]));
  }
  const Clock::time_point uploaded = Clock::now();
  for (const AtlasLayout::Entry& e : layout.entries) {
    PointSpriteAtItsPlace(layout, e, textures[static_cast<size_t>(e.page)]);
  }
  AtlasReport report;
  report.sprites = static_cast<int>(layout.entries.size());
  report.pages = static_cast<int>(layout.pages.size());
  report.failed = layout.failed;
  report.fromCache = layout.fromCache;
  report.pagesMs = std::chrono::duration<double, std::milli>(laidOut - start).count();
  report.texturesMs = std::chrono::duration<double, std::milli>(uploaded - laidOut).count();
  if (options.cache.Enabled() && !layout.fromCache) {
    // The textures hold their own copies: the pages go to the cache writer.
    std::vector<Bitmap> pages = std::move(layout.pages);
    report.pendingSave = std::make_shared<AtlasCacheSave>(options.cache, layout, std::move(pages),
                                                          layout.worldPages);
  }
  return report;
}

}  // namespace sv
