/*
 * Lays out the sprite atlas at construction, then fills its page textures from the cache in one go
 * or picture by picture. DrawUsed and DrawSome both end in Draw, which paints into the page's
 * bitmap in memory and uploads just that rectangle. The draw that brings left_ to zero calls
 * Finish, which hands the pages to the cache writer and the silhouette queue, so layout_.pages is
 * empty from then on.
 */
#include "platform/sdl/lazy_atlas.h"

#include <algorithm>
#include <chrono>
#include <numeric>

#include "engine/core/log.h"
#include "platform/sdl/atlas_cache.h"

namespace sv {
namespace {
using Clock = std::chrono::steady_clock;

double MsSince(Clock::time_point from) {
  return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
}
}  // namespace

LazyAtlas::LazyAtlas(SpriteCatalogue& catalogue, TextureStore& store, const AtlasOptions& options)
    : store_(store), options_(options) {
  const Clock::time_point start = Clock::now();
  const std::vector<Sprite*> sprites = AtlasSprites(catalogue);
  uint64_t key = 0;
  bool cached = false;
  if (options_.cache.Enabled()) {
    key = AtlasCacheKey(sprites, options_);
    std::string problem;
    switch (LoadCachedAtlas(options_.cache, key, sprites, options_, layout_, problem)) {
      case CacheStore::Lookup::Hit:
        cached = true;
        break;
      case CacheStore::Lookup::Damaged:
        Log::Warning("sprite atlas cache: " + options_.cache.PathOf("atlas", key, ".bin").string() +
                     ": " + problem + "; drawing the art again");
        break;
      case CacheStore::Lookup::Miss:
        break;
    }
  }
  if (!cached) {
    layout_ = PlanAtlas(sprites, options_);
    // Set after the plan is assigned, since that replaces the whole layout, key included.
    layout_.cacheKey = key;
  }
  const Clock::time_point laidOut = Clock::now();
  for (size_t p = 0; p < layout_.pages.size(); ++p) {
    // Silhouettes come after the first frame, with the pages' pixels.
    textures_.push_back(store_.CreateTexture(layout_.pages[p], false));
  }
  for (const AtlasLayout::Entry& e : layout_.entries) {
    PointSpriteAtItsPlace(layout_, e, textures_[static_cast<size_t>(e.page)]);
  }
  report_.sprites = static_cast<int>(layout_.entries.size());
  report_.pages = static_cast<int>(layout_.pages.size());
  report_.fromCache = cached;
  report_.pagesMs = std::chrono::duration<double, std::milli>(laidOut - start).count();
  report_.texturesMs = MsSince(laidOut);
  // From the cache, entries count as drawn and left_ stays 0, so DrawUsed returns at once and
  // DrawSome goes straight to the silhouettes.
  drawn_.assign(layout_.entries.size(), cached);
  waitingOnPage_.resize(layout_.pages.size());
  if (cached) {
    report_.failed = layout_.failed;
    for (const AtlasLayout::Entry& e : layout_.entries) {
      // A cached layout can carry errors too; they get the same log line and fallback mark that
      // Draw gives a fresh failure.
      if (e.error.empty()) continue;
      Log::Error(e.error);
      e.sprite->fallback = true;
    }
    QueueSilhouettes(std::move(layout_.pages));  // the textures hold the rest
    layout_.pages.clear();
    return;
  }
  left_ = static_cast<int>(layout_.entries.size());
  for (size_t i = 0; i < layout_.entries.size(); ++i) {
    waitingOnPage_[static_cast<size_t>(layout_.entries[i].page)].push_back(i);
  }
  order_.resize(layout_.entries.size());
  std::iota(order_.begin(), order_.end(), size_t{0});
  auto area = [&](size_t i) { return layout_.entries[i].width * layout_.entries[i].height; };
  std::stable_sort(order_.begin(), order_.end(),
                   [&](size_t a, size_t b) { return area(a) > area(b); });
}

LazyAtlas::~LazyAtlas() {
  report_.FinishSaving();
}

bool LazyAtlas::Waiting(TextureId texture) const {
  if (left_ == 0) return false;
  for (size_t p = 0; p < textures_.size(); ++p) {
    if (textures_[p] == texture) return !waitingOnPage_[p].empty();
  }
  return false;
}

void LazyAtlas::DrawUsed(TextureId texture, float u, float v) {
  if (left_ == 0) return;
  for (size_t p = 0; p < textures_.size(); ++p) {
    if (textures_[p] != texture) continue;
    const Bitmap& page = layout_.pages[p];
    // Texture coordinates become page pixels: u = 0.25 on a page 2048 wide gives x = 512. This is
    // worked out before the loop because the last Draw empties layout_.pages, after which `page`
    // must not be read.
    const float x = u * static_cast<float>(page.width), y = v * static_cast<float>(page.height);
    // Copied: drawing takes the entry off the page's list.
    const std::vector<size_t> waiting = waitingOnPage_[p];
    for (size_t i : waiting) {
      const AtlasLayout::Entry& e = layout_.entries[i];
      if (x >= static_cast<float>(e.x) && x <= static_cast<float>(e.x + e.width) &&
          y >= static_cast<float>(e.y) && y <= static_cast<float>(e.y + e.height)) {
        Draw(i);
      }
    }
    return;
  }
}

void LazyAtlas::QueueSilhouettes(std::vector<Bitmap> pages) {
  for (size_t p = 0; p < pages.size(); ++p) {
    // Pixels of the other pages are freed when `pages` goes out of scope.
    if (layout_.worldPages[p]) silhouettesLeft_.emplace_back(p, std::move(pages[p]));
  }
}

void LazyAtlas::DrawSome(double budgetMs) {
  const Clock::time_point start = Clock::now();
  if (left_ == 0 && !silhouettesLeft_.empty()) {
    auto& [page, pixels] = silhouettesLeft_.back();
    // `page` and `pixels` refer into the last queue element, so it is popped only after the store
    // has used them.
    store_.AddSilhouette(textures_[page], pixels);
    silhouettesLeft_.pop_back();
    // Drawn or read from the cache, the art is in once the last silhouette is.
    if (Complete()) Log::Debug("startup: art complete");
    return;
  }
  // DrawUsed may have drawn entries out of turn, so next_ first steps over those. It only moves
  // forward, because a drawn entry never becomes undrawn.
  while (left_ > 0) {
    while (next_ < order_.size() && drawn_[order_[next_]]) ++next_;
    if (next_ >= order_.size()) break;
    Draw(order_[next_]);
    // Checked after a picture, not before, so a slow one can overrun the budget.
    if (MsSince(start) >= budgetMs) break;
  }
}

void LazyAtlas::DrawAll() {
  while (!Complete()) DrawSome(1e30);
}

void LazyAtlas::Draw(size_t entry) {
  if (drawn_[entry]) return;
  // Marked and counted before the drawing, so a picture that fails is not tried again and still
  // lets the atlas finish.
  drawn_[entry] = true;
  --left_;
  const AtlasLayout::Entry& e = layout_.entries[entry];
  const size_t page = static_cast<size_t>(e.page);
  std::vector<size_t>& waiting = waitingOnPage_[page];
  waiting.erase(std::remove(waiting.begin(), waiting.end(), entry), waiting.end());
  DrawAtlasEntry(layout_, entry, options_);
  if (!e.error.empty()) {
    Log::Error(e.error);
    e.sprite->fallback = true;
    ++layout_.failed;
    ++report_.failed;
  }
  // The picture with its padding, as it now lies in the page.
  const int pad = options_.padding;
  const Bitmap& pixels = layout_.pages[page];
  // Kept within the page: with a padding of 2, an entry at x = 1 starts its upload at 0, not -1.
  const int x0 = std::max(0, e.x - pad), y0 = std::max(0, e.y - pad);
  const int x1 = std::min(pixels.width, e.x + e.width + pad);
  const int y1 = std::min(pixels.height, e.y + e.height + pad);
  Bitmap part(x1 - x0, y1 - y0);
  for (int y = y0; y < y1; ++y) {
    std::copy_n(pixels.Pixel(x0, y), static_cast<size_t>(part.width) * 4, part.Pixel(0, y - y0));
  }
  store_.UpdateTexture(textures_[page], x0, y0, part);
  // Has to come last, because Finish moves away the page that `pixels` refers to.
  if (left_ == 0) Finish();
}

void LazyAtlas::Finish() {
  // The layout goes to the cache writer without bitmaps; the pages are passed beside it.
  std::vector<Bitmap> pages = std::move(layout_.pages);
  layout_.pages.clear();
  if (options_.cache.Enabled()) {
    // The writer gets a copy of the pages the silhouettes still need.
    report_.pendingSave =
        std::make_shared<AtlasCacheSave>(options_.cache, layout_, pages, layout_.worldPages);
  }
  // Follows the save, which still reads `pages`; this call moves them out.
  QueueSilhouettes(std::move(pages));
  if (Complete()) Log::Debug("startup: art complete");  // no world page to wait for
}

}  // namespace sv
