#pragma once
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "engine/render/texture_store.h"

namespace sv {

// The texture pages glyph pictures are kept on, shared by every size and face: a screen's few
// sizes fill one page instead of a page each. A page is cut into shelves, each as tall as the
// first glyph put on it; a glyph goes on the lowest shelf it fits without wasting more than a
// quarter of the shelf's height, or opens a new one.
class GlyphPages {
 public:
  static constexpr int kPageSize = 1024;

  struct Spot {
    TextureId texture = 0;
    int x = 0, y = 0;
  };

  ~GlyphPages() { SetTextureStore(nullptr); }

  // Where pages go; a new store forgets (and destroys) the pages of the old one.
  void SetTextureStore(TextureStore* store);
  TextureStore* Store() const { return store_; }
  // Room for a picture of w x h pixels; nothing without a store, for a picture larger than a
  // page, or when no new page can be made.
  std::optional<Spot> Reserve(int w, int h);
  size_t PageCount() const { return pages_.size(); }
  // Counts the store changes: a glyph placed before the last one lies on a page that is gone.
  uint64_t Generation() const { return generation_; }

 private:
  struct Shelf {
    int y = 0, height = 0, used = 0;  // used: the width taken from the left
  };
  struct Page {
    TextureId texture = 0;
    std::vector<Shelf> shelves;
    int bottom = 0;  // below the last shelf
  };
  std::optional<Spot> ReserveOn(Page& page, int w, int h);

  TextureStore* store_ = nullptr;
  std::vector<Page> pages_;
  uint64_t generation_ = 0;
};

}  // namespace sv
