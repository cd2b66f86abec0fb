#include "engine/core/worker_pool.h"

#include <sched.h>

#include <algorithm>
#include <chrono>

namespace sv {
namespace {

// How long a worker with a core of its own looks out for the next pass before it goes to
// sleep: long enough to catch the next pass of the same step, short enough to leave the
// core to others between steps.
constexpr auto kSpinBeforeSleep = std::chrono::microseconds(30);

void CpuRelax() {
#if defined(__x86_64__) || defined(__i386__)
  __builtin_ia32_pause();
#elif defined(__aarch64__)
  asm volatile("yield");
#endif
}

}  // namespace

WorkerPool::WorkerPool(size_t workers) : spins_(workers > 0 && workers < UsableCores()) {
  threads_.reserve(workers);
  for (size_t i = 0; i < workers; ++i) threads_.emplace_back([this] { WorkerLoop(); });
}

WorkerPool::~WorkerPool() {
  {
    std::lock_guard lock(mutex_);
    closing_ = true;
  }
  wake_.notify_all();
  for (std::thread& t : threads_) t.join();
}

size_t WorkerPool::WorkersFor(size_t cores, size_t cap) {
  return std::min(cores > 1 ? cores - 1 : 0, cap);
}

size_t WorkerPool::UsableCores() {
  cpu_set_t set;
  CPU_ZERO(&set);
  if (sched_getaffinity(0, sizeof(set), &set) == 0) {
    int count = CPU_COUNT(&set);
    if (count > 0) return static_cast<size_t>(count);
  }
  return std::max<size_t>(1, std::thread::hardware_concurrency());
}

void WorkerPool::Run(size_t count, size_t chunk, const void* body, Call call) {
  size_t sleepers = 0;
  {
    std::unique_lock lock(mutex_);
    // A worker that woke late for the last pass may still be looking at it.
    idle_.wait(lock, [this] { return busy_ == 0; });
    body_ = body;
    call_ = call;
    count_ = count;
    chunk_ = chunk;
    ranges_ = (count + chunk - 1) / chunk;
    next_.store(0, std::memory_order_relaxed);
    done_.store(0, std::memory_order_relaxed);
    ++generation_;
    published_.store(generation_, std::memory_order_release);
    sleepers = sleeping_;
  }
  if (sleepers > 0) wake_.notify_all();
  Work();
  // Every range has been taken; wait for those still running elsewhere. They are short, so
  // spinning beats sleeping, but a worker the system has put aside (or one that shares this
  // core) gets the core back.
  for (int spins = 0; done_.load(std::memory_order_acquire) != ranges_; ++spins) {
    if (!spins_ || spins > 64) std::this_thread::yield();
  }
}

void WorkerPool::Work() {
  for (;;) {
    size_t range = next_.fetch_add(1, std::memory_order_relaxed);
    if (range >= ranges_) return;
    size_t begin = range * chunk_;
    call_(body_, begin, std::min(count_, begin + chunk_));
    done_.fetch_add(1, std::memory_order_release);
  }
}

void WorkerPool::WorkerLoop() {
  uint64_t seen = 0;
  for (;;) {
    if (spins_) {
      const auto until = std::chrono::steady_clock::now() + kSpinBeforeSleep;
      for (int spins = 0; published_.load(std::memory_order_acquire) == seen; ++spins) {
        CpuRelax();
        if (spins % 64 == 0 && std::chrono::steady_clock::now() > until) break;
      }
    }
    std::unique_lock lock(mutex_);
    ++sleeping_;
    wake_.wait(lock, [&] { return closing_ || generation_ != seen; });
    --sleeping_;
    if (closing_) return;
    seen = generation_;
    ++busy_;
    lock.unlock();
    Work();
    lock.lock();
    if (--busy_ == 0) idle_.notify_one();
  }
}

}  // namespace sv
