#pragma once
#include <algorithm>
#include <atomic>
#include <cstddef>
#include <thread>
#include <vector>

namespace sv {

// Calls body(i) for every i in [0, count) on up to `maxThreads` threads (the calling one
// among them) and returns when all are done. Items are handed out in order, so putting the
// slowest first shortens the wait. Each body writes only its own item's result, which keeps
// the outcome the same however many threads ran.
template <typename Body>
void ParallelFor(size_t count, size_t maxThreads, Body&& body) {
  const size_t cores = std::max<size_t>(1, std::thread::hardware_concurrency());
  const size_t threads = std::min({count, cores, std::max<size_t>(1, maxThreads)});
  std::atomic<size_t> next{0};
  auto worker = [&] {
    for (size_t i = next++; i < count; i = next++) body(i);
  };
  std::vector<std::thread> pool;
  for (size_t t = 1; t < threads; ++t) pool.emplace_back(worker);
  worker();
  for (std::thread& thread : pool) thread.join();
}

}  // namespace sv
