#include "engine/core/handle.h"

namespace sv {
namespace {
// The generation each slot handed out last; a freed slot's next object gets the one after.
std::vector<uint32_t>& Generations() {
  static std::vector<uint32_t> generations(1);  // slot 0 is never handed out
  return generations;
}
std::vector<uint32_t>& FreeList() {
  static std::vector<uint32_t> free;
  return free;
}
size_t gLive = 0;
}  // namespace

HandleId HandleTable::Acquire() {
  auto& generations = Generations();
  auto& free = FreeList();
  uint32_t index;
  if (!free.empty()) {
    index = free.back();
    free.pop_back();
  } else {
    index = static_cast<uint32_t>(generations.size());
    generations.emplace_back(0);
  }
  uint32_t& generation = generations[index];
  generation += 1;
  if (generation == 0) generation = 1;
  if (liveGeneration_.size() < generations.size()) liveGeneration_.resize(generations.size(), 0);
  liveGeneration_[index] = generation;
  ++gLive;
  return {index, generation};
}

void HandleTable::Release(HandleId id) {
  if (!IsLive(id)) return;
  liveGeneration_[id.index] = 0;
  --gLive;
  FreeList().push_back(id.index);
}

size_t HandleTable::LiveCount() {
  return gLive;
}

}  // namespace sv
