#pragma once
#include <cstddef>

namespace sv::small_blocks {

// Memory for the engine's many small objects that come and go by the thousand every frame
// (bullets: their game object and components). Blocks are kept in per-size lists and handed
// out again, newest first, instead of going back to the general heap, and fresh ones are cut
// one after another from large slabs, so a new object's parts lie side by side.
//
// Each thread keeps its own lists. Slabs are never given back to the system: the game's
// largest crowd sets how much is held. Sanitizer builds take every block from the general
// heap, so a use after free is still caught there.
void* Allocate(std::size_t bytes);
// `bytes` must be the size the block was allocated with.
void Free(void* block, std::size_t bytes) noexcept;

// For the small lists every such object keeps (a game object's components).
template <class T>
struct Allocator {
  using value_type = T;
  Allocator() = default;
  template <class U>
  Allocator(const Allocator<U>&) {}
  T* allocate(std::size_t n) { return static_cast<T*>(Allocate(n * sizeof(T))); }
  void deallocate(T* p, std::size_t n) noexcept { Free(p, n * sizeof(T)); }
  template <class U>
  bool operator==(const Allocator<U>&) const {
    return true;
  }
};

}  // namespace sv::small_blocks
