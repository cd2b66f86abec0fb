#pragma once
#include <cstdint>
#include <span>
#include <vector>

#include "engine/physics/aabb.h"
#include "engine/physics/uniform_grid.h"

namespace sv {

class WorkerPool;

// Finds the pairs of overlapping boxes that may touch under their filters, the same pairs a
// uniform grid over all of them finds, for less.
//
// Boxes with the same filter form a kind. The biggest kinds that meet neither themselves nor
// each other (a storm of player bullets) are left out of the grid: the grid holds only the
// rest, and each left-out box looks up the few cells it covers. A frame with ten thousand
// bullets and two hundred ships then sorts two hundred boxes into cells, not ten thousand.
class Broadphase {
 public:
  using Pair = UniformGrid::Pair;
  using Filter = UniformGrid::Filter;

  // Every overlapping pair that passes the filter, once each (a < b), in no set order.
  // Clears `out` first. Without a filter every box pairs with every other; boxes with a NaN
  // or infinite corner take no part.
  void FindPairs(std::span<const Aabb> boxes, Filter filter, std::vector<Pair>& out);

  // How many boxes of the last call were looked up rather than sorted into cells.
  size_t LookedUp() const { return lookedUp_; }

  // Threads for the look-ups of a big crowd; null looks them all up on the caller. The
  // pairs found are the same either way.
  void SetWorkers(WorkerPool* pool) { pool_ = pool; }
  // Boxes looked up per range handed to a thread, and the fewest boxes worth sharing.
  static constexpr size_t kLookUpRange = 1024;
  static constexpr size_t kShareFrom = 4 * kLookUpRange;

 private:
  // More kinds than this and every box goes into the grid.
  static constexpr uint32_t kMaxKinds = 32;
  struct Kind {
    uint32_t category = 0;
    uint32_t mask = 0;
    uint32_t count = 0;
    bool lookedUp = false;
  };
  bool SortIntoKinds(Filter filter, size_t count);
  void LookUp(std::span<const Aabb> boxes, Filter filter, size_t begin, size_t end,
              std::vector<Pair>& out, size_t& lookedUp) const;
  bool Meet(const Kind& a, const Kind& b) const {
    return (a.mask & b.category) != 0 && (b.mask & a.category) != 0;
  }

  UniformGrid grid_;
  std::vector<Kind> kinds_;
  std::vector<uint8_t> kindOf_;
  std::vector<uint32_t> gridded_;  // indices of the boxes in the grid, rising
  std::vector<Aabb> griddedBoxes_;
  std::vector<uint32_t> griddedCategories_;
  std::vector<uint32_t> griddedMasks_;
  size_t lookedUp_ = 0;
  WorkerPool* pool_ = nullptr;
  struct RangeResult {
    std::vector<Pair> pairs;
    size_t lookedUp = 0;
  };
  std::vector<RangeResult> ranges_;
};

}  // namespace sv
