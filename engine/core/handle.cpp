#include "engine/core/handle.h"

namespace sv {
namespace {
struct Slot {
  uint32_t generation = 0;
  bool live = false;
};
std::vector<Slot>& Slots() {
  static std::vector<Slot> slots(1);  // slot 0 is never handed out
  return slots;
}
std::vector<uint32_t>& FreeList() {
  static std::vector<uint32_t> free;
  return free;
}
size_t gLive = 0;
}  // namespace

HandleId HandleTable::Acquire() {
  auto& slots = Slots();
  auto& free = FreeList();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(slots.size());
    slots.emplace_back();
  }
  Slot& slot = slots[index];
  slot.generation += 1;
  if (slot.generation == 0) slot.generation = 1;
  slot.live = true;
  ++gLive;
  return {index, slot.generation};
}

void HandleTable::Release(HandleId id) {
  auto& slots = Slots();
  if (id.index == 0 || id.index >= slots.size()) return;
  Slot& slot = slots[id.index];
  if (!slot.live || slot.generation != id.generation) return;
  slot.live = false;
  --gLive;
  FreeList().push_back(id.index);
}

bool HandleTable::IsLive(HandleId id) {
  auto& slots = Slots();
  if (id.index == 0 || id.index >= slots.size()) return false;
  const Slot& slot = slots[id.index];
  return slot.live && slot.generation == id.generation;
}

size_t HandleTable::LiveCount() {
  return gLive;
}

}  // namespace sv
