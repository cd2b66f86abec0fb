/*
 * Works out positions for pictures from their sizes alone, without touching pixels. Pack discards
 * the previous layout, places the pictures in sorted order and writes each slot at the picture's
 * original index. Shelves track the width used and pageFill_ the height used on each page, so
 * Pages() describes the latest Pack.
 */
#include "engine/render/atlas_packer.h"

#include <algorithm>
#include <numeric>

namespace sv {

std::vector<AtlasSlot> ShelfPacker::Pack(const std::vector<Size>& sizes) {
  pages_.clear();
  shelves_.clear();
  pageFill_.clear();
  std::vector<AtlasSlot> slots(sizes.size());
  std::vector<size_t> order(sizes.size());
  std::iota(order.begin(), order.end(), size_t{0});
  // A shelf's height is fixed by its first picture, so going from tall to low lets later ones fit
  // on it. Ties keep input order, which makes the layout repeatable.
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) {
    if (sizes[a].height != sizes[b].height) return sizes[a].height > sizes[b].height;
    return sizes[a].width > sizes[b].width;
  });

  std::vector<bool> shared;  // pages that shelves may use
  for (size_t i : order) {
    const int room = std::max(pageSize_ - 2 * padding_, 0);
    int w = std::max(sizes[i].width, 0) + 2 * padding_;
    int h = std::max(sizes[i].height, 0) + 2 * padding_;
    // The padding counts too: with pages of 2048 and padding 2, a 3000 x 100 picture gets a 2044 x
    // 100 slot on a 2048 x 104 page.
    if (w > pageSize_ || h > pageSize_) {
      const int cutW = std::min(std::max(sizes[i].width, 0), room);
      const int cutH = std::min(std::max(sizes[i].height, 0), room);
      pages_.push_back({cutW + 2 * padding_, cutH + 2 * padding_});
      pageFill_.push_back(pages_.back().height);
      // Keeps shelves off this page. pages_, pageFill_ and shared must grow together, as one index
      // serves all three.
      shared.push_back(false);
      slots[i] = {static_cast<int>(pages_.size()) - 1, padding_, padding_, cutW, cutH};
      continue;
    }
    Shelf* home = nullptr;
    for (Shelf& s : shelves_) {
      if (s.height >= h && pageSize_ - s.used >= w) {
        home = &s;
        break;
      }
    }
    if (!home) {
      int page = -1;
      for (size_t p = 0; p < pages_.size(); ++p) {
        if (shared[p] && pageSize_ - pageFill_[p] >= h) {
          page = static_cast<int>(p);
          break;
        }
      }
      if (page < 0) {
        pages_.push_back({0, 0});
        pageFill_.push_back(0);
        shared.push_back(true);
        page = static_cast<int>(pages_.size()) - 1;
      }
      shelves_.push_back({page, pageFill_[static_cast<size_t>(page)], h, 0});
      pageFill_[static_cast<size_t>(page)] += h;
      // Taken after the push, which may move the shelves in memory.
      home = &shelves_.back();
    }
    slots[i] = {home->page, home->used + padding_, home->y + padding_, sizes[i].width,
                sizes[i].height};
    home->used += w;
    AtlasPageSize& page = pages_[static_cast<size_t>(home->page)];
    page.width = std::max(page.width, home->used);
    page.height = std::max(page.height, home->y + home->height);
  }
  return slots;
}

}  // namespace sv
