#include "engine/core/worker_pool.h"

#include <gtest/gtest.h>
#include <sched.h>

#include <atomic>
#include <cstdint>
#include <vector>

#include "engine/core/small_blocks.h"

namespace sv {
namespace {

// Every item of every pass is visited exactly once, whatever the worker count, the range
// size and the remainder; passes follow each other without a worker straying into the next.
TEST(WorkerPool, EveryItemOfEveryPassOnceOnAnyNumberOfThreads) {
  struct Case {
    size_t workers, count, chunk;
  };
  const Case cases[] = {{0, 5000, 100}, {1, 5000, 100}, {3, 1, 64},   {3, 64, 64}, {3, 65, 64},
                        {3, 10007, 97}, {7, 3000, 1},   {3, 4096, 0}, {2, 0, 16}};
  for (const Case& c : cases) {
    WorkerPool pool(c.workers);
    EXPECT_EQ(pool.Threads(), c.workers + 1);
    std::vector<uint32_t> visits(c.count, 0);
    for (uint32_t pass = 1; pass <= 200; ++pass) {
      pool.For(c.count, c.chunk, [&](size_t begin, size_t end) {
        ASSERT_LE(begin, end);
        ASSERT_LE(end, c.count);
        for (size_t i = begin; i < end; ++i) ++visits[i];
      });
      for (size_t i = 0; i < c.count; ++i) {
        ASSERT_EQ(visits[i], pass) << "workers " << c.workers << " count " << c.count << " chunk "
                                   << c.chunk << " item " << i;
      }
    }
  }
}

TEST(WorkerPool, WorkersForLeavesTheFramesOwnCoreAndKeepsToTheCap) {
  EXPECT_EQ(WorkerPool::WorkersFor(0, 3), 0u);
  EXPECT_EQ(WorkerPool::WorkersFor(1, 3), 0u);
  EXPECT_EQ(WorkerPool::WorkersFor(2, 3), 1u);
  EXPECT_EQ(WorkerPool::WorkersFor(16, 3), 3u);
}

// A run pinned to one core (taskset) counts one core, gets no worker, and a pool made there
// anyway does not spin: its worker would take the core from the frame it waits for.
TEST(WorkerPool, APinnedRunCountsOnlyItsCoresAndDoesNotSpinOnASharedOne) {
  cpu_set_t all;
  CPU_ZERO(&all);
  ASSERT_EQ(sched_getaffinity(0, sizeof(all), &all), 0);
  EXPECT_EQ(WorkerPool::UsableCores(), static_cast<size_t>(CPU_COUNT(&all)));
  int first = 0;
  while (!CPU_ISSET(first, &all)) ++first;
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(first, &one);
  ASSERT_EQ(sched_setaffinity(0, sizeof(one), &one), 0);
  const size_t cores = WorkerPool::UsableCores();
  bool spins = true;
  {
    WorkerPool pool(1);
    spins = pool.Spins();
    std::atomic<size_t> sum{0};
    pool.For(1000, 10, [&](size_t begin, size_t end) { sum += end - begin; });
    EXPECT_EQ(sum.load(), 1000u);
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof(all), &all), 0);
  EXPECT_EQ(cores, 1u);
  EXPECT_EQ(WorkerPool::WorkersFor(cores, 3), 0u);
  EXPECT_FALSE(spins);
  if (CPU_COUNT(&all) > 1) {
    EXPECT_TRUE(WorkerPool(1).Spins());
  }
}

// Blocks of all sizes, small and beyond the lists, are aligned, apart while held, keep what
// is written into them and can be handed out again once freed.
TEST(SmallBlocks, HeldBlocksAreAlignedApartAndKeepTheirBytes) {
  struct Held {
    unsigned char* block;
    size_t bytes;
  };
  std::vector<Held> held;
  for (int round = 0; round < 3; ++round) {
    for (size_t bytes : {1, 8, 16, 17, 48, 200, 1000, 1024, 1025, 5000}) {
      auto* block = static_cast<unsigned char*>(small_blocks::Allocate(bytes));
      ASSERT_EQ(reinterpret_cast<uintptr_t>(block) % 16, 0u) << bytes;
      for (size_t i = 0; i < bytes; ++i) block[i] = static_cast<unsigned char>(bytes + i);
      held.push_back({block, bytes});
    }
    // Free every other block, so the next round reuses some and cuts new ones.
    for (size_t i = held.size(); i-- > 0;) {
      if (i % 2) {
        small_blocks::Free(held[i].block, held[i].bytes);
        held.erase(held.begin() + static_cast<long>(i));
      }
    }
  }
  for (const Held& h : held) {
    for (size_t i = 0; i < h.bytes; ++i) {
      ASSERT_EQ(h.block[i], static_cast<unsigned char>(h.bytes + i)) << h.bytes;
    }
    for (const Held& other : held) {
      if (&other == &h) continue;
      EXPECT_TRUE(h.block + h.bytes <= other.block || other.block + other.bytes <= h.block)
          << "two held blocks overlap";
    }
  }
  for (const Held& h : held) small_blocks::Free(h.block, h.bytes);
}

}  // namespace
}  // namespace sv
