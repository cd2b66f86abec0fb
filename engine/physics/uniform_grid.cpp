#include "engine/physics/uniform_grid.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/core/log.h"

namespace sv {
namespace {
// A box covering more cells than this stays out of the cells (see the class comment).
constexpr uint32_t kMaxCellsPerBox = 64;
// At most this many cells per box (and never fewer than kMinCellBudget), so a few far-flung
// boxes cannot blow the grid up; the cells grow instead.
constexpr double kCellsPerBox = 4;
constexpr double kMinCellBudget = 64;
constexpr double kMaxCellsPerAxis = 65535;
// When the boxes are too spread out for the cell budget, the grid covers the crowd: up to
// one box in this many on each side may lie beyond it, held by the edge cells.
constexpr size_t kStraysPerSide = 32;
// More cells per box than this over the boxes' whole area, and the crowd is looked for.
constexpr double kSparseCellsPerBox = 2;
// The cell size and the crowd's area are judged from about this many boxes of a large set.
constexpr size_t kSample = 1024;

// Every how many boxes one is looked at to judge the crowd: all of a small set, about
// kSample of a large one.
size_t SampleStride(size_t count) {
  return count > 2 * kSample ? count / kSample : 1;
}

}  // namespace

float UniformGrid::ChooseCellSize(std::span<const Aabb> boxes) {
  scratch_.clear();
  const size_t stride = SampleStride(boxes.size());
  for (size_t i = 0; i < boxes.size(); i += stride) {
    const Aabb& b = boxes[i];
    if (b.IsFinite()) scratch_.push_back(std::max(b.max.x - b.min.x, b.max.y - b.min.y));
  }
  if (scratch_.empty()) return 1;
  auto mid = scratch_.begin() + scratch_.size() / 2;
  std::nth_element(scratch_.begin(), mid, scratch_.end());
  return *mid * kCellPerMedianExtent;
}

void UniformGrid::CoverTheCrowd(std::span<const Aabb> boxes, size_t finite, Vec2& lo, Vec2& hi) {
  const size_t stride = SampleStride(boxes.size());
  if (stride > 1) {
    finite = 0;
    for (size_t i = 0; i < boxes.size(); i += stride) finite += boxes[i].IsFinite() ? 1 : 0;
  }
  size_t k = finite / kStraysPerSide;
  if (k == 0) return;
  auto nth = [&](auto coordinate, size_t n) {
    scratch_.clear();
    for (size_t i = 0; i < boxes.size(); i += stride) {
      if (boxes[i].IsFinite()) scratch_.push_back(coordinate(boxes[i]));
    }
    std::nth_element(scratch_.begin(), scratch_.begin() + n, scratch_.end());
    return scratch_[n];
  };
  Vec2 crowdLo{nth([](const Aabb& b) { return b.min.x; }, k),
               nth([](const Aabb& b) { return b.min.y; }, k)};
  Vec2 crowdHi{nth([](const Aabb& b) { return b.max.x; }, finite - 1 - k),
               nth([](const Aabb& b) { return b.max.y; }, finite - 1 - k)};
  // The thin edges of the crowd itself (a few ships ahead of a cloud of bullets) stay in:
  // only what lies further out than the crowd is wide counts as astray.
  Vec2 reach = crowdHi - crowdLo;
  Vec2 fromLo = crowdLo - reach, toHi = crowdHi + reach;
  Vec2 inLo = crowdLo, inHi = crowdHi;
  for (size_t i = 0; i < boxes.size(); i += stride) {
    const Aabb& b = boxes[i];
    if (!b.IsFinite()) continue;
    if (b.min.x >= fromLo.x) inLo.x = std::min(inLo.x, b.min.x);
    if (b.min.y >= fromLo.y) inLo.y = std::min(inLo.y, b.min.y);
    if (b.max.x <= toHi.x) inHi.x = std::max(inHi.x, b.max.x);
    if (b.max.y <= toHi.y) inHi.y = std::max(inHi.y, b.max.y);
  }
  lo = {std::max(lo.x, inLo.x), std::max(lo.y, inLo.y)};
  hi = {std::min(hi.x, inHi.x), std::min(hi.y, inHi.y)};
}

uint32_t UniformGrid::GroupOf(uint32_t category, uint32_t mask) {
  auto same = [&](uint32_t g) { return groupCategory_[g] == category && groupMask_[g] == mask; };
  // Boxes of one kind tend to come together: the last group found is tried first.
  if (lastGroup_ < groupCount_ && same(lastGroup_)) return lastGroup_;
  for (uint32_t g = 0; g < groupCount_; ++g) {
    if (same(g)) return lastGroup_ = g;
  }
  if (groupCount_ == kMixedGroup) return kMixedGroup;
  groupCategory_[groupCount_] = category;
  groupMask_[groupCount_] = mask;
  return lastGroup_ = groupCount_++;
}

void UniformGrid::SortByGroup(size_t count) {
  uint32_t start[kMaxGroups + 1] = {};
  for (size_t i = 0; i < count; ++i) {
    if (ranges_[i].x0 <= ranges_[i].x1) ++start[groupOf_[i] + 1];
  }
  for (uint32_t g = 0; g < kMaxGroups; ++g) start[g + 1] += start[g];
  byGroup_.resize(start[kMaxGroups]);
  for (size_t i = 0; i < count; ++i) {
    if (ranges_[i].x0 <= ranges_[i].x1) byGroup_[start[groupOf_[i]]++] = static_cast<uint32_t>(i);
  }
}

UniformGrid::Entry UniformGrid::MakeEntry(const Aabb& b, uint32_t id, CellRange r) const {
  return {b.min.x, b.min.y, b.max.x, b.max.y, id, r.x0, r.y0, ~0u, ~0u, 0};
}

void UniformGrid::Build(std::span<const Aabb> boxes, float cellSize, Filter filter) {
  boxCount_ = boxes.size();
  bounds_ = {{1, 1}, {0, 0}};
  oversized_.clear();
  ranges_.resize(boxes.size());
  cols_ = rows_ = 0;
  cellStart_.assign(1, 0);

  bool filtered = !filter.categories.empty() || !filter.masks.empty();
  if (filtered &&
      (filter.categories.size() != boxes.size() || filter.masks.size() != boxes.size())) {
    Log::Error("UniformGrid::Build: filter has " + std::to_string(filter.categories.size()) +
               " categories and " + std::to_string(filter.masks.size()) + " masks for " +
               std::to_string(boxes.size()) + " boxes; building without the filter");
    filtered = false;
  }

  // Group the boxes by filter and note which groups can meet.
  groupCount_ = 0;
  lastGroup_ = 0;
  groupOf_.resize(boxes.size());
  bool mixed = false;
  // One pass over the boxes: their groups, which of them are finite, and the area they cover.
  constexpr CellRange kOutside{1, 1, 0, 0};
  constexpr CellRange kInside{0, 0, 0, 0};
  Vec2 lo{INFINITY, INFINITY}, hi{-INFINITY, -INFINITY};
  size_t finite = 0;
  for (size_t i = 0; i < boxes.size(); ++i) {
    uint32_t g = filtered ? GroupOf(filter.categories[i], filter.masks[i]) : 0;
    groupOf_[i] = g;
    mixed = mixed || g == kMixedGroup;
    const Aabb& b = boxes[i];
    if (!b.IsFinite()) {
      ranges_[i] = kOutside;
      continue;
    }
    ranges_[i] = kInside;
    ++finite;
    lo = {std::min(lo.x, b.min.x), std::min(lo.y, b.min.y)};
    hi = {std::max(hi.x, b.max.x), std::max(hi.y, b.max.y)};
  }
  if (!filtered) {
    groupCount_ = 1;
    groupCategory_[0] = groupMask_[0] = ~0u;
  }
  std::fill(std::begin(meets_), std::end(meets_), 0u);
  for (uint32_t g = 0; g < groupCount_; ++g) {
    for (uint32_t h = 0; h < groupCount_; ++h) {
      if ((groupMask_[g] & groupCategory_[h]) && (groupMask_[h] & groupCategory_[g]))
        meets_[g] |= 1u << h;
    }
  }
  if (mixed) {
    // Its boxes are filtered pair by pair.
    meets_[kMixedGroup] = 1u << kMixedGroup;
    for (uint32_t h = 0; h < groupCount_; ++h) {
      meets_[kMixedGroup] |= 1u << h;
      meets_[h] |= 1u << kMixedGroup;
    }
  }

  bounds_ = {lo, hi};
  if (finite == 0) {
    bounds_ = {{1, 1}, {0, 0}};
    return;
  }

  float cell = cellSize > 0 && std::isfinite(cellSize) ? cellSize : ChooseCellSize(boxes);
  double budget = std::max(kMinCellBudget, kCellsPerBox * static_cast<double>(finite));
  auto cellsFor = [&](Vec2 e, float c) {
    return (std::floor(e.x / c) + 1.0) * (std::floor(e.y / c) + 1.0);
  };
  // A few strays far from the rest (objects parked off screen) must not stretch the cells
  // of the crowd, nor leave it in a corner of a grid of empty cells; boxes beyond the grid
  // are held by its edge cells, which keeps every pair.
  if (cell > 0 &&
      cellsFor(hi - lo, cell) > kSparseCellsPerBox * static_cast<double>(finite) + kMinCellBudget)
    CoverTheCrowd(boxes, finite, lo, hi);
  Vec2 extent = hi - lo;
  if (!(cell > 0)) {
    // Every box is a point: spread the cells over the area they cover.
    cell = std::sqrt(extent.x * extent.y / static_cast<float>(finite));
    if (!(cell > 0)) cell = std::max({extent.x, extent.y, 1.0f});
  }
  for (;;) {
    double cols = std::floor(extent.x / cell) + 1;
    double rows = std::floor(extent.y / cell) + 1;
    double over =
        std::max({cols * rows / budget, cols / kMaxCellsPerAxis, rows / kMaxCellsPerAxis});
    if (over <= 1) {
      cols_ = static_cast<int>(cols);
      rows_ = static_cast<int>(rows);
      break;
    }
    cell *= static_cast<float>(std::max(1.01, cols * rows > budget ? std::sqrt(over) : over));
  }
  cellSize_ = cell;
  inverseCell_ = 1.0f / cell;
  origin_ = lo;

  // Count the entries of every cell, then hand out the runs back to front.
  size_t cells = static_cast<size_t>(cols_) * static_cast<size_t>(rows_);
  cellStart_.assign(cells + 1, 0);
  cellBoxes_.assign(cells, {INFINITY, INFINITY, -INFINITY, -INFINITY});
  size_t total = 0;
  for (size_t i = 0; i < boxes.size(); ++i) {
    if (ranges_[i].x0 > ranges_[i].x1) continue;  // not finite
    const Aabb& b = boxes[i];
    CellRange r = RangeOf(b.min.x, b.min.y, b.max.x, b.max.y);
    uint32_t covered = (r.x1 - r.x0 + 1u) * (r.y1 - r.y0 + 1u);
    if (covered > kMaxCellsPerBox) {
      ranges_[i] = kOutside;
      Entry e = MakeEntry(b, static_cast<uint32_t>(i), r);
      if (filtered) e.category = filter.categories[i], e.mask = filter.masks[i];
      oversized_.push_back(e);
      continue;
    }
    ranges_[i] = r;
    total += covered;
    for (uint32_t y = r.y0; y <= r.y1; ++y) {
      uint32_t* row = &cellStart_[y * static_cast<size_t>(cols_)];
      for (uint32_t x = r.x0; x <= r.x1; ++x) ++row[x];
    }
  }
  uint32_t running = 0;
  for (size_t c = 0; c < cells; ++c) {
    running += cellStart_[c];
    cellStart_[c] = running;
  }
  cellStart_[cells] = running;
  // Only grows: every slot up to `total` is written below, so old contents need no clearing.
  if (entries_.size() < total) entries_.resize(total);
  // Group by group, so that each cell's run holds every group in one piece.
  SortByGroup(boxes.size());
  for (uint32_t i : byGroup_) {
    CellRange r = ranges_[i];
    Entry e = MakeEntry(boxes[i], i, r);
    if (filtered) e.category = filter.categories[i], e.mask = filter.masks[i];
    e.group = groupOf_[i];
    for (uint32_t y = r.y0; y <= r.y1; ++y) {
      uint32_t* row = &cellStart_[y * static_cast<size_t>(cols_)];
      CellBox* rowBoxes = &cellBoxes_[y * static_cast<size_t>(cols_)];
      for (uint32_t x = r.x0; x <= r.x1; ++x) {
        entries_[--row[x]] = e;
        CellBox& c = rowBoxes[x];
        c = {std::min(c.minX, e.minX), std::min(c.minY, e.minY), std::max(c.maxX, e.maxX),
             std::max(c.maxY, e.maxY)};
      }
    }
  }
}

void UniformGrid::FindPairs(std::vector<Pair>& out) const {
  out.clear();
  auto emit = [&out](const Entry& a, const Entry& b) {
    out.push_back(a.id < b.id ? Pair{a.id, b.id} : Pair{b.id, a.id});
  };
  auto passes = [](const Entry& a, const Entry& b) {
    return (a.mask & b.category) != 0 && (b.mask & a.category) != 0;
  };
  // A pair sharing several cells counts in the cell of its overlap's low corner.
  auto test = [&](const Entry& a, const Entry& b, uint32_t x, uint32_t y) {
    if (!Overlap(a.minX, a.minY, a.maxX, a.maxY, b.minX, b.minY, b.maxX, b.maxY)) return;
    if (!passes(a, b)) return;
    if (std::max(a.cellX, b.cellX) != x || std::max(a.cellY, b.cellY) != y) return;
    emit(a, b);
  };
  struct Run {
    uint32_t begin, end, group;
  };
  Run runs[kMaxGroups];
  for (uint32_t y = 0; y < static_cast<uint32_t>(rows_); ++y) {
    for (uint32_t x = 0; x < static_cast<uint32_t>(cols_); ++x) {
      size_t c = static_cast<size_t>(y) * static_cast<size_t>(cols_) + x;
      uint32_t begin = cellStart_[c], end = cellStart_[c + 1];
      if (end - begin < 2) continue;
      // The cell's groups, each in one piece.
      uint32_t count = 0;
      for (uint32_t k = begin; k < end && count < kMaxGroups;) {
        uint32_t g = entries_[k].group, from = k;
        while (k < end && entries_[k].group == g) ++k;
        runs[count++] = {from, k, g};
      }
      for (uint32_t i = 0; i < count; ++i) {
        const Run& ri = runs[i];
        uint32_t meets = meets_[ri.group];
        if ((meets >> ri.group) & 1u) {
          for (uint32_t p = ri.begin; p + 1 < ri.end; ++p) {
            for (uint32_t q = p + 1; q < ri.end; ++q) test(entries_[p], entries_[q], x, y);
          }
        }
        for (uint32_t j = i + 1; j < count; ++j) {
          const Run& rj = runs[j];
          if (!((meets >> rj.group) & 1u)) continue;
          for (uint32_t p = ri.begin; p < ri.end; ++p) {
            for (uint32_t q = rj.begin; q < rj.end; ++q) test(entries_[p], entries_[q], x, y);
          }
        }
      }
    }
  }
  for (size_t i = 0; i < oversized_.size(); ++i) {
    const Entry& big = oversized_[i];
    Aabb box{{big.minX, big.minY}, {big.maxX, big.maxY}};
    ForEachInRange(box, RangeOf(big.minX, big.minY, big.maxX, big.maxY), [&](const Entry& e) {
      if (passes(big, e)) emit(big, e);
    });
    for (size_t j = i + 1; j < oversized_.size(); ++j) {
      const Entry& other = oversized_[j];
      if (Overlap(big.minX, big.minY, big.maxX, big.maxY, other.minX, other.minY, other.maxX,
                  other.maxY) &&
          passes(big, other))
        emit(big, other);
    }
  }
}

void UniformGrid::Query(const Aabb& box, std::vector<uint32_t>& out, uint32_t categoryMask) const {
  VisitOverlaps(box, [&](uint32_t id, uint32_t category, uint32_t) {
    if (category & categoryMask) out.push_back(id);
  });
}

}  // namespace sv
