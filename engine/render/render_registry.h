#pragma once
#include <cstddef>
#include <vector>

namespace sv {

// The live instances of one drawable component type, in creation order, so the renderer walks
// them without searching every component. Instances register in their constructor and leave
// in their destructor; a removal leaves a hole that the next walk closes, keeping the order.
template <class T>
class RenderRegistry {
 public:
  static void Add(T* item, size_t& slot) {
    slot = Items().size();
    Items().push_back(item);
  }
  static void Remove(size_t slot) {
    Items()[slot] = nullptr;
    Holes() = true;
  }
  // The live instances in creation order; `Slot(T&)` tells each where it sits.
  template <class SlotOf>
  static const std::vector<T*>& Live(SlotOf slotOf) {
    if (Holes()) {
      auto& items = Items();
      size_t out = 0;
      for (T* t : items) {
        if (!t) continue;
        slotOf(*t) = out;
        items[out++] = t;
      }
      items.resize(out);
      Holes() = false;
    }
    return Items();
  }

 private:
  static std::vector<T*>& Items() {
    // Never destroyed, so instances torn down late at exit still find it.
    static auto* items = new std::vector<T*>();
    return *items;
  }
  static bool& Holes() {
    static bool holes = false;
    return holes;
  }
};

}  // namespace sv
