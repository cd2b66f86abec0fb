#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/aabb.h"

namespace sv {

// A uniform grid over a set of boxes, rebuilt from scratch whenever the boxes move. It finds
// every pair of overlapping boxes exactly once, and the boxes that overlap a query box.
//
// Boxes are sorted into flat per-cell runs by counting (no per-cell lists), so a rebuild
// does no heap work once the buffers have grown to the largest box count seen. A pair that
// shares several cells is reported only in the cell holding the low corner of its overlap.
// Boxes with the same filter form a group, and each cell holds its boxes group by group, so
// a crowd that never meets itself (ten thousand bullets) costs one look per box, and only
// groups that can meet are paired.
// The rare box that would cover a great many cells (a screen-wide wall) stays out of the
// cells and is tested through a range query instead. Cells are counted by integer
// coordinates over the area the boxes crowd into; strays beyond it sit in the edge cells.
class UniformGrid {
 public:
  struct Pair {
    uint32_t a;  // a < b, indices into the boxes given to Build
    uint32_t b;
    constexpr bool operator==(const Pair&) const = default;
    constexpr auto operator<=>(const Pair&) const = default;
  };

  // Optional pair filter: boxes a and b pair only when masks[a] & categories[b] and
  // masks[b] & categories[a] are both non-zero. Queries match on categories. Without a
  // filter every box pairs with every other and matches every query mask.
  struct Filter {
    std::span<const uint32_t> categories;
    std::span<const uint32_t> masks;
  };

  // Sorts the boxes into cells. With cellSize <= 0 the cell is sized from the boxes'
  // typical (median) extent. Boxes with a NaN or infinite corner take no part.
  void Build(std::span<const Aabb> boxes, float cellSize = 0, Filter filter = {});

  // Every overlapping pair of boxes that passes the filter, once each, in no set order.
  // Clears `out` first.
  void FindPairs(std::vector<Pair>& out) const;

  // Appends the index of every box that overlaps `box` and whose category meets
  // `categoryMask`, once each.
  void Query(const Aabb& box, std::vector<uint32_t>& out, uint32_t categoryMask = ~0u) const;
  // Calls visit(index, category, mask) for every box that overlaps `box`, once each.
  template <class Visit>
  void VisitOverlaps(const Aabb& box, Visit&& visit) const;

  float CellSize() const { return cellSize_; }
  int Columns() const { return cols_; }
  int Rows() const { return rows_; }

  // Cell size for these boxes: this many times their median extent (see Build).
  static constexpr float kCellPerMedianExtent = 2.0f;

 private:
  struct Entry {
    float minX, minY, maxX, maxY;
    uint32_t id;
    uint16_t cellX, cellY;  // the cell of the box's low corner
    uint32_t category, mask;
    uint32_t group;
  };
  // Distinct filters beyond this many share one last group that may meet anything; its
  // pairs are filtered one by one.
  static constexpr uint32_t kMaxGroups = 32;
  static constexpr uint32_t kMixedGroup = kMaxGroups - 1;
  struct CellRange {
    uint16_t x0, y0, x1, y1;
  };

  uint32_t GroupOf(uint32_t category, uint32_t mask);
  void SortByGroup(size_t count);
  static constexpr bool Overlap(float aMinX, float aMinY, float aMaxX, float aMaxY, float bMinX,
                                float bMinY, float bMaxX, float bMaxY) {
    // All four compared at once, without a branch each: which boxes meet is as good as random,
    // and a wrongly guessed branch costs more than the compares.
    return (aMinX <= bMaxX) & (bMinX <= aMaxX) & (aMinY <= bMaxY) & (bMinY <= aMaxY);
  }
  float ChooseCellSize(std::span<const Aabb> boxes);
  void CoverTheCrowd(std::span<const Aabb> boxes, size_t finite, Vec2& lo, Vec2& hi);
  CellRange RangeOf(float minX, float minY, float maxX, float maxY) const;
  Entry MakeEntry(const Aabb& b, uint32_t id, CellRange r) const;
  template <class Visit>
  void ForEachInRange(const Aabb& box, CellRange r, Visit&& visit) const;

  float cellSize_ = 1;
  float inverseCell_ = 1;
  Vec2 origin_;
  Aabb bounds_{{1, 1}, {0, 0}};  // around every box in the grid; empty when there is none
  int cols_ = 0;
  int rows_ = 0;
  size_t boxCount_ = 0;
  std::vector<uint32_t> cellStart_;  // cols*rows + 1 offsets into entries_
  // Per cell, the box around its entries (empty for an empty cell): a query that misses it
  // skips the cell's entries. Edge cells hold strays from beyond the grid, so a query out
  // there (a bullet behind the ships) mostly misses.
  struct CellBox {
    float minX, minY, maxX, maxY;
  };
  std::vector<CellBox> cellBoxes_;
  std::vector<Entry> entries_;
  std::vector<CellRange> ranges_;  // per box; x0 > x1 marks a box that is not in the cells
  std::vector<Entry> oversized_;
  std::vector<float> scratch_;
  // The groups of this build: their filters, which groups each one meets (one bit per
  // group), each box's group and the boxes in group order.
  uint32_t groupCategory_[kMaxGroups] = {};
  uint32_t groupMask_[kMaxGroups] = {};
  uint32_t meets_[kMaxGroups] = {};
  uint32_t groupCount_ = 0;
  uint32_t lastGroup_ = 0;
  std::vector<uint32_t> groupOf_;
  std::vector<uint32_t> byGroup_;
};

inline UniformGrid::CellRange UniformGrid::RangeOf(float minX, float minY, float maxX,
                                                   float maxY) const {
  // Below the grid (or NaN) is the first cell, beyond it the last.
  auto cell = [this](float v, float origin, float last) -> uint16_t {
    float f = (v - origin) * inverseCell_;
    f = 0.0f < f ? f : 0.0f;
    return static_cast<uint16_t>(last < f ? last : f);
  };
  const float lastCol = static_cast<float>(cols_ - 1), lastRow = static_cast<float>(rows_ - 1);
  return {cell(minX, origin_.x, lastCol), cell(minY, origin_.y, lastRow),
          cell(maxX, origin_.x, lastCol), cell(maxY, origin_.y, lastRow)};
}

template <class Visit>
void UniformGrid::ForEachInRange(const Aabb& box, CellRange r, Visit&& visit) const {
  const uint32_t* starts = cellStart_.data();
  for (uint32_t y = r.y0; y <= r.y1; ++y) {
    const uint32_t* row = starts + y * static_cast<size_t>(cols_);
    const CellBox* rowBoxes = cellBoxes_.data() + y * static_cast<size_t>(cols_);
    for (uint32_t x = r.x0; x <= r.x1; ++x) {
      const CellBox& c = rowBoxes[x];
      if (!Overlap(box.min.x, box.min.y, box.max.x, box.max.y, c.minX, c.minY, c.maxX, c.maxY))
        continue;
      for (uint32_t k = row[x], end = row[x + 1]; k < end; ++k) {
        const Entry& e = entries_[k];
        if (!Overlap(box.min.x, box.min.y, box.max.x, box.max.y, e.minX, e.minY, e.maxX, e.maxY))
          continue;
        // Visit an entry only in the first cell that both ranges share.
        if ((e.cellX > r.x0 ? e.cellX : r.x0) != x || (e.cellY > r.y0 ? e.cellY : r.y0) != y)
          continue;
        visit(e);
      }
    }
  }
}

template <class Visit>
void UniformGrid::VisitOverlaps(const Aabb& box, Visit&& visit) const {
  if (box.min.x != box.min.x || box.min.y != box.min.y || box.max.x != box.max.x ||
      box.max.y != box.max.y)
    return;  // NaN
  if (!Overlap(box.min.x, box.min.y, box.max.x, box.max.y, bounds_.min.x, bounds_.min.y,
               bounds_.max.x, bounds_.max.y))
    return;  // nothing there
  if (cols_ > 0) {
    ForEachInRange(box, RangeOf(box.min.x, box.min.y, box.max.x, box.max.y),
                   [&](const Entry& e) { visit(e.id, e.category, e.mask); });
  }
  for (const Entry& e : oversized_) {
    if (Overlap(box.min.x, box.min.y, box.max.x, box.max.y, e.minX, e.minY, e.maxX, e.maxY))
      visit(e.id, e.category, e.mask);
  }
}

}  // namespace sv
