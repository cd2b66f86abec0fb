#include "platform/sdl/sprite_atlas.h"

#include <algorithm>
#include <cmath>

#include "engine/core/log.h"
#include "engine/render/atlas_packer.h"
#include "platform/sdl/svg_rasterizer.h"

namespace sv {
namespace {

struct Drawn {
  Sprite* sprite;
  Bitmap pixels;
};

Bitmap DrawSprite(Sprite& s, const AtlasOptions& options, int& failed) {
  float scale = s.space == SpriteSpace::World ? options.worldScale : options.uiScale;
  int w = std::max(1, static_cast<int>(std::lround(s.pixelSize.x * scale)));
  int h = std::max(1, static_cast<int>(std::lround(s.pixelSize.y * scale)));
  if (s.fallback) return FallbackPicture(w, h);
  Bitmap pixels;
  std::string error;
  if (RasterizeSvgFile(s.file, w, h, pixels, error)) return pixels;
  Log::Error("sprite \"" + s.name + "\": cannot draw " + s.file + ": " + error +
             "; drawing the fallback instead");
  s.fallback = true;
  ++failed;
  return FallbackPicture(w, h);
}

void Pack(std::vector<Drawn>& drawn, bool world, const AtlasOptions& options, AtlasLayout& out) {
  if (drawn.empty()) return;
  std::vector<ShelfPacker::Size> sizes;
  sizes.reserve(drawn.size());
  for (auto& d : drawn) sizes.push_back({d.pixels.width, d.pixels.height});
  ShelfPacker packer(options.pageSize, options.padding);
  std::vector<AtlasSlot> slots = packer.Pack(sizes);
  size_t firstPage = out.pages.size();
  for (const AtlasPageSize& p : packer.Pages()) {
    out.pages.emplace_back(p.width, p.height);
    out.worldPages.push_back(world);
  }
  for (size_t i = 0; i < drawn.size(); ++i) {
    int page = static_cast<int>(firstPage) + slots[i].page;
    BlitExtruded(out.pages[static_cast<size_t>(page)], drawn[i].pixels, slots[i].x, slots[i].y,
                 options.padding);
    out.entries.push_back({drawn[i].sprite, page, slots[i].x, slots[i].y, drawn[i].pixels.width,
                           drawn[i].pixels.height});
  }
}

}  // namespace

AtlasLayout LayOutAtlas(SpriteCatalogue& catalogue, const AtlasOptions& options) {
  AtlasLayout layout;
  std::vector<Drawn> world, ui;
  for (Sprite* s : catalogue.All()) {
    // Sprites made in code with a texture of their own keep it.
    if (s->file.empty() && !s->fallback) continue;
    Bitmap pixels = DrawSprite(*s, options, layout.failed);
    (s->space == SpriteSpace::World ? world : ui).push_back({s, std::move(pixels)});
  }
  Pack(world, true, options, layout);
  Pack(ui, false, options, layout);
  return layout;
}

AtlasReport BuildSpriteAtlas(SpriteCatalogue& catalogue, TextureStore& store,
                             const AtlasOptions& options) {
  AtlasLayout layout = LayOutAtlas(catalogue, options);
  std::vector<TextureId> textures;
  for (size_t p = 0; p < layout.pages.size(); ++p) {
    textures.push_back(store.CreateTexture(layout.pages[p], layout.worldPages[p]));
  }
  for (const AtlasLayout::Entry& e : layout.entries) {
    const Bitmap& page = layout.pages[static_cast<size_t>(e.page)];
    float pw = static_cast<float>(page.width), ph = static_cast<float>(page.height);
    e.sprite->texture = textures[static_cast<size_t>(e.page)];
    e.sprite->uv = {static_cast<float>(e.x) / pw, static_cast<float>(e.y) / ph,
                    static_cast<float>(e.width) / pw, static_cast<float>(e.height) / ph};
  }
  AtlasReport report;
  report.sprites = static_cast<int>(layout.entries.size());
  report.pages = static_cast<int>(layout.pages.size());
  report.failed = layout.failed;
  return report;
}

}  // namespace sv
