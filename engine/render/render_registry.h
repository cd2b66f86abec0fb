#pragma once
#include <cstddef>
#include <vector>

namespace sv {

// The live instances of one drawable component type, in creation order, so the renderer walks
// them without searching every component. Instances register in their constructor and leave
// in their destructor; a removal leaves a hole that the next walk closes, keeping the order.
// `slotOf(T&)` gives the field where each instance keeps its place in the list.
template <class T>
class RenderRegistry {
 public:
  template <class SlotOf>
  static void Add(T* item, SlotOf slotOf) {
    // Headless runs never walk the list, so holes are also closed here once they outnumber
    // the living: otherwise every sprite a long session ever made would keep its place.
    if (Holes() >= kFewestHolesWorthClosing && Holes() * 2 > Items().size()) Close(slotOf);
    slotOf(*item) = Items().size();
    Items().push_back(item);
  }
  static void Remove(size_t slot) {
    Items()[slot] = nullptr;
    ++Holes();
  }
  // The live instances in creation order.
  template <class SlotOf>
  static const std::vector<T*>& Live(SlotOf slotOf) {
    if (Holes() > 0) Close(slotOf);
    return Items();
  }
  // Places held, living or not; bounded by the largest crowd alive at once.
  static size_t Held() { return Items().size(); }

 private:
  static constexpr size_t kFewestHolesWorthClosing = 256;

  template <class SlotOf>
  static void Close(SlotOf slotOf) {
    auto& items = Items();
    size_t out = 0;
    for (T* t : items) {
      if (!t) continue;
      slotOf(*t) = out;
      items[out++] = t;
    }
    items.resize(out);
    Holes() = 0;
  }
  static std::vector<T*>& Items() {
    // Never destroyed, so instances torn down late at exit still find it.
    static auto* items = new std::vector<T*>();
    return *items;
  }
  static size_t& Holes() {
    static size_t holes = 0;
    return holes;
  }
};

}  // namespace sv
