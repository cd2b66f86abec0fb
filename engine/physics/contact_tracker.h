#pragma once
#include <compare>
#include <cstdint>
#include <span>
#include <vector>

namespace sv {

// Remembers which pairs of colliders touched in the last step, so that a contact enters
// once and stays quiet until the pair has separated.
class ContactTracker {
 public:
  // A pair of collider numbers, a < b.
  struct Key {
    uint64_t a;
    uint64_t b;
    constexpr bool operator==(const Key&) const = default;
    constexpr auto operator<=>(const Key&) const = default;
  };

  // Takes this step's touching pairs, sorted and without repeats, and appends to `entered`
  // the positions (in `touching`) of the pairs that did not touch in the last step. Pairs of
  // the last step that are missing now have separated.
  void Advance(std::span<const Key> touching, std::vector<uint32_t>& entered);

  bool Touching(Key key) const;
  size_t Count() const { return previous_.size(); }
  void Clear() { previous_.clear(); }

 private:
  std::vector<Key> previous_;  // sorted
};

}  // namespace sv
