#include "engine/physics/broadphase.h"

#include <algorithm>
#include <numeric>

#include "engine/core/worker_pool.h"

namespace sv {

bool Broadphase::SortIntoKinds(Filter filter, size_t count) {
  kinds_.clear();
  kindOf_.resize(count);
  size_t last = 0;
  for (size_t i = 0; i < count; ++i) {
    uint32_t category = filter.categories[i], mask = filter.masks[i];
    auto same = [&](const Kind& k) { return k.category == category && k.mask == mask; };
    // Boxes of one kind tend to come together: the last kind found is tried first.
    if (last >= kinds_.size() || !same(kinds_[last])) {
      auto found = std::find_if(kinds_.begin(), kinds_.end(), same);
      if (found == kinds_.end()) {
        if (kinds_.size() == kMaxKinds) return false;
        kinds_.push_back({category, mask, 0, false});
        found = kinds_.end() - 1;
      }
      last = static_cast<size_t>(found - kinds_.begin());
    }
    kindOf_[i] = static_cast<uint8_t>(last);
    ++kinds_[last].count;
  }
  return true;
}

void Broadphase::FindPairs(std::span<const Aabb> boxes, Filter filter, std::vector<Pair>& out) {
  out.clear();
  lookedUp_ = 0;
  const bool filtered = filter.categories.size() == boxes.size() &&
                        filter.masks.size() == boxes.size() && !boxes.empty();
  auto everythingInTheGrid = [&] {
    // The grid reports a filter that does not fit the boxes itself.
    grid_.Build(boxes, 0, filter);
    grid_.FindPairs(out);
  };
  if (!filtered || !SortIntoKinds(filter, boxes.size())) return everythingInTheGrid();

  // The kinds to look up: the biggest first, each meeting neither itself nor one taken before.
  uint32_t order[kMaxKinds];
  std::iota(order, order + kinds_.size(), 0u);
  std::stable_sort(order, order + kinds_.size(),
                   [&](uint32_t a, uint32_t b) { return kinds_[a].count > kinds_[b].count; });
  bool any = false;
  for (size_t n = 0; n < kinds_.size(); ++n) {
    Kind& kind = kinds_[order[n]];
    if (Meet(kind, kind)) continue;
    bool clash = false;
    for (const Kind& other : kinds_) clash = clash || (other.lookedUp && Meet(kind, other));
    if (clash) continue;
    kind.lookedUp = true;
    any = true;
  }
  if (!any) return everythingInTheGrid();

  gridded_.clear();
  griddedBoxes_.clear();
  griddedCategories_.clear();
  griddedMasks_.clear();
  for (uint32_t i = 0; i < boxes.size(); ++i) {
    if (kinds_[kindOf_[i]].lookedUp) continue;
    gridded_.push_back(i);
    griddedBoxes_.push_back(boxes[i]);
    griddedCategories_.push_back(filter.categories[i]);
    griddedMasks_.push_back(filter.masks[i]);
  }
  grid_.Build(griddedBoxes_, 0, {griddedCategories_, griddedMasks_});
  grid_.FindPairs(out);
  // The gridded boxes keep their order, so a < b still holds.
  for (Pair& p : out) p = {gridded_[p.a], gridded_[p.b]};

  // The look-ups read only the grid and write only their own range's pairs, so ranges run
  // side by side and join in order: the same pairs in the same order on any thread count.
  const size_t count = boxes.size();
  if (!pool_ || pool_->Threads() < 2 || count < kShareFrom) {
    LookUp(boxes, filter, 0, count, out, lookedUp_);
    return;
  }
  ranges_.resize((count + kLookUpRange - 1) / kLookUpRange);
  pool_->For(count, kLookUpRange, [&](size_t begin, size_t end) {
    RangeResult& r = ranges_[begin / kLookUpRange];
    r.pairs.clear();
    r.lookedUp = 0;
    LookUp(boxes, filter, begin, end, r.pairs, r.lookedUp);
  });
  for (const RangeResult& r : ranges_) {
    out.insert(out.end(), r.pairs.begin(), r.pairs.end());
    lookedUp_ += r.lookedUp;
  }
}

void Broadphase::LookUp(std::span<const Aabb> boxes, Filter filter, size_t begin, size_t end,
                        std::vector<Pair>& out, size_t& lookedUp) const {
  for (uint32_t i = static_cast<uint32_t>(begin); i < end; ++i) {
    if (!kinds_[kindOf_[i]].lookedUp || !boxes[i].IsFinite()) continue;
    ++lookedUp;
    const uint32_t category = filter.categories[i], mask = filter.masks[i];
    grid_.VisitOverlaps(boxes[i], [&](uint32_t j, uint32_t otherCategory, uint32_t otherMask) {
      if (!(mask & otherCategory) || !(otherMask & category)) return;
      const uint32_t other = gridded_[j];
      out.push_back(i < other ? Pair{i, other} : Pair{other, i});
    });
  }
}

}  // namespace sv
