#include "engine/render/draw_list.h"

#include <algorithm>

namespace sv {

std::vector<uint32_t> DrawList::Order() const {
  std::vector<Key> sorted = keys_;
  std::stable_sort(sorted.begin(), sorted.end(),
                   [](const Key& a, const Key& b) { return a.layer < b.layer; });
  std::vector<uint32_t> order;
  order.reserve(sorted.size());
  for (auto& k : sorted) order.push_back(k.index);
  return order;
}

}  // namespace sv
