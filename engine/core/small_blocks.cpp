#include "engine/core/small_blocks.h"

#include <mutex>
#include <new>
#include <vector>

namespace sv::small_blocks {
namespace {

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kPooled = false;
#else
constexpr bool kPooled = true;
#endif

constexpr std::size_t kGrain = 16;  // every block is aligned as operator new's are
constexpr std::size_t kLargest = 1024;
constexpr std::size_t kClasses = kLargest / kGrain;
constexpr std::size_t kSlabBytes = 256 * 1024;

struct FreeBlock {
  FreeBlock* next;
};

struct Lists {
  FreeBlock* free[kClasses] = {};
  char* cursor = nullptr;
  char* end = nullptr;
};

thread_local Lists tLists;

// Every slab stays reachable, so leak checkers see held memory rather than lost memory.
void KeepSlab(void* slab) {
  static std::mutex mutex;
  static auto* slabs = new std::vector<void*>();
  std::lock_guard lock(mutex);
  slabs->push_back(slab);
}

std::size_t ClassOf(std::size_t bytes) {
  return (bytes + kGrain - 1) / kGrain - 1;
}

}  // namespace

void* Allocate(std::size_t bytes) {
  if (!kPooled || bytes > kLargest) return ::operator new(bytes);
  if (bytes == 0) bytes = 1;
  const std::size_t cls = ClassOf(bytes);
  Lists& lists = tLists;
  if (FreeBlock* block = lists.free[cls]) {
    lists.free[cls] = block->next;
    return block;
  }
  const std::size_t size = (cls + 1) * kGrain;
  if (static_cast<std::size_t>(lists.end - lists.cursor) < size) {
    // What is left of the old slab is too small for this class; it serves no one.
    auto* slab = static_cast<char*>(::operator new(kSlabBytes));
    KeepSlab(slab);
    lists.cursor = slab;
    lists.end = slab + kSlabBytes;
  }
  void* block = lists.cursor;
  lists.cursor += size;
  return block;
}

void Free(void* block, std::size_t bytes) noexcept {
  if (!block) return;
  if (!kPooled || bytes > kLargest) {
    ::operator delete(block);
    return;
  }
  if (bytes == 0) bytes = 1;
  const std::size_t cls = ClassOf(bytes);
  Lists& lists = tLists;
  auto* free = static_cast<FreeBlock*>(block);
  free->next = lists.free[cls];
  lists.free[cls] = free;
}

}  // namespace sv::small_blocks
