/*
 * Finds the pairs that have just begun to touch by comparing two sorted lists.
 */
#include "engine/physics/contact_tracker.h"

#include <algorithm>

namespace sv {

void ContactTracker::Advance(std::span<const Key> touching, std::vector<uint32_t>& entered) {
  // Both lists are sorted: one merge walk finds the newcomers.
  size_t old = 0;
  for (size_t i = 0; i < touching.size(); ++i) {
    while (old < previous_.size() && previous_[old] < touching[i]) ++old;
    // With {1,2} remembered and {1,2}, {1,3} touching, only position 1 enters.
    if (old < previous_.size() && previous_[old] == touching[i]) continue;
    entered.push_back(static_cast<uint32_t>(i));
  }
  // Pairs missing from this step are forgotten here, so they enter again when they next meet.
  previous_.assign(touching.begin(), touching.end());
}

bool ContactTracker::Touching(Key key) const {
  return std::binary_search(previous_.begin(), previous_.end(), key);
}

}  // namespace sv
