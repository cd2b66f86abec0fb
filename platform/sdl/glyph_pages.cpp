/*
 * Packs glyph rectangles into shelves on square textures, opening a shelf or a page only when the
 * existing ones have no suitable room. Spots are not given back one by one: changing the store
 * drops the pages together and raises the generation, by which holders of old spots know to forget
 * them.
 */
#include "platform/sdl/glyph_pages.h"

#include "engine/render/bitmap.h"

namespace sv {

void GlyphPages::SetTextureStore(TextureStore* store) {
  if (store == store_) return;
  if (store_) {
    for (const Page& p : pages_) store_->DestroyTexture(p.texture);
  }
  pages_.clear();
  store_ = store;
  ++generation_;
}

std::optional<GlyphPages::Spot> GlyphPages::ReserveOn(Page& page, int w, int h) {
  Shelf* best = nullptr;
  for (Shelf& s : page.shelves) {
    const bool fits = s.height >= h && s.used + w <= kPageSize;
    // A shelf 20 high takes heights 15 to 20: 20 - 15 = 5 is just within 20 / 4.
    const bool snug = s.height - h <= s.height / 4;
    if (fits && snug && (!best || s.height < best->height)) best = &s;
  }
  if (!best) {
    if (page.bottom + h > kPageSize) return std::nullopt;
    page.shelves.push_back({page.bottom, h, 0});
    page.bottom += h;
    best = &page.shelves.back();
  }
  Spot spot{page.texture, best->used, best->y};
  best->used += w;
  return spot;
}

std::optional<GlyphPages::Spot> GlyphPages::Reserve(int w, int h) {
  if (!store_ || w <= 0 || h <= 0 || w > kPageSize || h > kPageSize) return std::nullopt;
  for (Page& page : pages_) {
    if (std::optional<Spot> spot = ReserveOn(page, w, h)) return spot;
  }
  const TextureId id = store_->CreateTexture(Bitmap(kPageSize, kPageSize), false);
  if (id == 0) return std::nullopt;
  pages_.push_back({id, {}, 0});
  return ReserveOn(pages_.back(), w, h);
}

}  // namespace sv
