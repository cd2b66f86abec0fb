#include "engine/render/draw_list.h"

#include <algorithm>
#include <array>

namespace sv {

std::vector<uint32_t> DrawList::Order() const {
  std::vector<uint32_t> order;
  Order(order);
  return order;
}

void DrawList::Order(std::vector<uint32_t>& order) const {
  const size_t n = keys_.size();
  order.resize(n);
  if (n == 0) return;
  // The screens' quads come last, each screen's in rising depth: that tail is in order already.
  // Find where the keys stop falling, counted from the end...
  size_t tail = n - 1;
  while (tail > 0 && keys_[tail - 1].layer <= keys_[tail].layer) --tail;
  // ...and keep in place what is not below anything before it (an equal layer submitted
  // earlier still comes first).
  if (tail > 0) {
    int64_t highest = keys_[0].layer;
    for (size_t i = 1; i < tail; ++i) highest = std::max(highest, keys_[i].layer);
    while (tail < n && keys_[tail].layer < highest) ++tail;
  }
  SortPrefix(tail, order);
  for (size_t i = tail; i < n; ++i) order[i] = keys_[i].index;
}

void DrawList::SortPrefix(size_t count, std::vector<uint32_t>& order) const {
  if (count == 0) return;
  // The world draws in a handful of sorting orders: a counting sort over them is stable and
  // compares nothing. Many layers fall back to a merge sort.
  constexpr size_t kMaxLayers = 64;
  std::array<int64_t, kMaxLayers> layers;
  std::array<uint32_t, kMaxLayers> start{};
  size_t distinct = 0;
  bucketOf_.resize(count);
  size_t last = 0;
  bool counted = true;
  for (size_t i = 0; i < count && counted; ++i) {
    const int64_t layer = keys_[i].layer;
    if (distinct == 0 || layers[last] != layer) {
      last = std::find(layers.begin(), layers.begin() + distinct, layer) - layers.begin();
      if (last == distinct) {
        if (distinct == kMaxLayers) {
          counted = false;
          break;
        }
        layers[distinct++] = layer;
      }
    }
    bucketOf_[i] = static_cast<uint8_t>(last);
    ++start[last];
  }
  if (!counted) {
    sorted_.assign(keys_.begin(), keys_.begin() + static_cast<std::ptrdiff_t>(count));
    std::stable_sort(sorted_.begin(), sorted_.end(),
                     [](const Key& a, const Key& b) { return a.layer < b.layer; });
    for (size_t i = 0; i < count; ++i) order[i] = sorted_[i].index;
    return;
  }
  // Each layer's first place follows the layers below it.
  std::array<uint8_t, kMaxLayers> rank;
  for (size_t b = 0; b < distinct; ++b) rank[b] = static_cast<uint8_t>(b);
  std::sort(rank.begin(), rank.begin() + distinct,
            [&](uint8_t a, uint8_t b) { return layers[a] < layers[b]; });
  uint32_t next = 0;
  for (size_t r = 0; r < distinct; ++r) {
    uint32_t quads = start[rank[r]];
    start[rank[r]] = next;
    next += quads;
  }
  for (size_t i = 0; i < count; ++i) order[start[bucketOf_[i]]++] = keys_[i].index;
}

}  // namespace sv
