#pragma once
#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <thread>
#include <type_traits>
#include <vector>

namespace sv {

// A few threads kept for the frame's data-parallel passes (the physics step's per-collider
// work), so a pass with ten thousand items does not wait on thread start-up.
//
// For(count, chunk, body) calls body(begin, end) over [0, count) in ranges of `chunk` items,
// on the workers and the calling thread, and returns when every range is done. The caller
// takes ranges too, so a pass finishes even while the workers are slow to wake. Bodies must
// write only their own range's results; the outcome is then the same however many threads
// ran, which keeps a seeded run replaying byte for byte.
class WorkerPool {
 public:
  // `workers` threads besides the caller's; 0 runs every pass on the caller.
  explicit WorkerPool(size_t workers);
  ~WorkerPool();
  WorkerPool(const WorkerPool&) = delete;
  WorkerPool& operator=(const WorkerPool&) = delete;

  // Threads a pass may use, the caller's included.
  size_t Threads() const { return threads_.size() + 1; }

  // The workers a machine with `cores` cores gives the frame: one fewer than the cores (the
  // frame's own thread is one), at most `cap`.
  static size_t WorkersFor(size_t cores, size_t cap);
  // The cores this process may run on (a run pinned with taskset may use fewer than the
  // machine has), at least one.
  static size_t UsableCores();

  // Whether idle workers look out for the next pass before they sleep: only while every
  // thread of the pool has a core of its own, or the spinning would take the core from the
  // thread it waits for.
  bool Spins() const { return spins_; }

  template <class Body>
  void For(size_t count, size_t chunk, Body&& body) {
    if (count == 0) return;
    if (chunk == 0) chunk = 1;
    if (threads_.empty() || count <= chunk) {
      body(size_t{0}, count);
      return;
    }
    Run(count, chunk, &body, [](const void* b, size_t begin, size_t end) {
      (*static_cast<const std::remove_reference_t<Body>*>(b))(begin, end);
    });
  }

 private:
  using Call = void (*)(const void* body, size_t begin, size_t end);
  void Run(size_t count, size_t chunk, const void* body, Call call);
  // Takes ranges of the current pass until none is left.
  void Work();
  void WorkerLoop();

  std::vector<std::thread> threads_;
  bool spins_ = false;
  std::mutex mutex_;
  std::condition_variable wake_;  // a new pass, or the pool closing
  std::condition_variable idle_;  // no worker is inside a pass any more
  uint64_t generation_ = 0;       // passes started; guarded by mutex_
  size_t busy_ = 0;               // workers inside Work; guarded by mutex_
  size_t sleeping_ = 0;           // workers waiting on wake_; guarded by mutex_
  bool closing_ = false;
  // generation_ as the workers may watch it without the lock, while they spin between the
  // passes of one step (they come a few dozen microseconds apart; waking a sleeping thread
  // costs about as much again).
  std::atomic<uint64_t> published_{0};

  // The current pass. Written by the caller only while no worker is inside Work.
  const void* body_ = nullptr;
  Call call_ = nullptr;
  size_t count_ = 0;
  size_t chunk_ = 0;
  size_t ranges_ = 0;
  std::atomic<size_t> next_{0};  // next range to take
  std::atomic<size_t> done_{0};  // ranges finished
};

}  // namespace sv
