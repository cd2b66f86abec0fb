#pragma once

namespace sv {

// Asks the processor for `lines` cache lines from `object`, which the caller is about to
// read. The frame's sweeps visit thousands of objects that lie all over memory in an order
// no prefetcher can guess; asking for the objects a few places ahead lets their loads
// overlap instead of waiting on each in turn. (Asking for every line an object touches
// measured slower than the first two or three: the rest mostly come along.)
inline void AskFor(const void* object, int lines) {
  const char* at = static_cast<const char*>(object);
  for (int i = 0; i < lines; ++i) __builtin_prefetch(at + 64 * i);
}

}  // namespace sv
