#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>

#include "platform/sqlite/sqlite_profile_store.h"
#include "tests/platform/sqlite/profile_test_support.h"

namespace sv {
namespace {

using testing::IntegrityVerdict;
using testing::LogCapture;
using testing::TempDir;

constexpr int kKills = 60;
constexpr uint32_t kMaxWrites = 3'000'000;  // a child nobody kills stops on its own

// Write number w of a round: each key gets an int, a string and a float in turn, with values
// that differ from round to round.
std::string KeyOf(uint32_t w) {
  return "k" + std::to_string(w % 3) + "_" + std::to_string(w / 3);
}
int IntOf(int round, uint32_t w) {
  return round * 1'000'000 + static_cast<int>(w / 3);
}
std::string StringOf(int round, uint32_t w) {
  return "round " + std::to_string(round) + " write " + std::to_string(w);
}
float FloatOf(int round, uint32_t w) {
  return static_cast<float>(w / 3) + 0.25f * round;
}

// The child: writes until it is killed, telling the parent after each write that returned.
[[noreturn]] void WriteUntilKilled(const std::string& path, int ackFd, int round) {
  auto store = SqliteProfileStore::Open(path);
  for (uint32_t w = 0; w < kMaxWrites; ++w) {
    switch (w % 3) {
      case 0:
        store->SetInt(KeyOf(w), IntOf(round, w));
        break;
      case 1:
        store->SetString(KeyOf(w), StringOf(round, w));
        break;
      default:
        store->SetFloat(KeyOf(w), FloatOf(round, w));
        break;
    }
    uint32_t done = w + 1;
    if (write(ackFd, &done, sizeof done) != sizeof done) _exit(3);
  }
  _exit(0);
}

// The child of the batch test: writes the same number to three keys together, batch after batch.
[[noreturn]] void WriteBatchesUntilKilled(const std::string& path, int ackFd, int round) {
  auto store = SqliteProfileStore::Open(path);
  for (uint32_t b = 1; b <= kMaxWrites; ++b) {
    int value = round * 1'000'000 + static_cast<int>(b);
    const IntWrite values[] = {{"Rank", value}, {"Money", value}, {"Gems", value}};
    if (!store->SetInts(values)) _exit(4);
    if (write(ackFd, &b, sizeof b) != sizeof b) _exit(3);
  }
  _exit(0);
}

// Reads acknowledgements until `deadline` (or, with no deadline, until the pipe closes).
// Returns false when the pipe closed.
bool ReadAcks(int fd, uint32_t& acked, std::chrono::steady_clock::time_point deadline,
              bool untilClosed) {
  uint32_t buffer[1024];
  for (;;) {
    int timeout = -1;
    if (!untilClosed) {
      auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
          deadline - std::chrono::steady_clock::now());
      if (left.count() <= 0) return true;
      timeout = static_cast<int>(left.count());
    }
    pollfd pfd{fd, POLLIN, 0};
    if (poll(&pfd, 1, timeout) <= 0) continue;
    ssize_t got = read(fd, buffer, sizeof buffer);
    if (got <= 0) return false;
    // Acks are 4-byte writes, below PIPE_BUF: they arrive whole.
    for (ssize_t i = 0; i < got / 4; ++i) acked = std::max(acked, buffer[i]);
  }
}

// Kills a writing child at random moments, over and over on the same file: every write it
// had acknowledged is there afterwards and the file passes its integrity check.
TEST(SqliteProfileCrashTest, AcknowledgedWritesSurviveKill) {
  TempDir dir;
  LogCapture log;
  const std::string path = dir.File("profile.db");
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayUs(2'000, 40'000);
  uint32_t totalAcked = 0;

  for (int round = 0; round < kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteUntilKilled(path, fds[1], round);
    }
    close(fds[1]);
    uint32_t acked = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs(random));
    bool open = ReadAcks(fds[0], acked, deadline, false);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (open) ReadAcks(fds[0], acked, deadline, true);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped on its own, status " << status;
    totalAcked += acked;

    auto store = SqliteProfileStore::Open(path);
    ASSERT_TRUE(store->Persistent());
    for (uint32_t w = 0; w < acked; ++w) {
      switch (w % 3) {
        case 0:
          ASSERT_EQ(store->GetInt(KeyOf(w), -1), IntOf(round, w)) << KeyOf(w);
          break;
        case 1:
          ASSERT_EQ(store->GetString(KeyOf(w), ""), StringOf(round, w)) << KeyOf(w);
          break;
        default:
          ASSERT_EQ(store->GetFloat(KeyOf(w), -1.0f), FloatOf(round, w)) << KeyOf(w);
      }
    }
    store.reset();
    ASSERT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    ASSERT_EQ(IntegrityVerdict(path), "ok");
  }
  // The kills must have landed among writes, not only before the first one.
  EXPECT_GT(totalAcked, static_cast<uint32_t>(kKills));
  std::printf("%u acknowledged writes over %d kills\n", totalAcked, kKills);
}

// Kills a child that writes several values together: afterwards the file holds all of the last
// batch that was written or none of it, never a part, and no acknowledged batch is missing.
TEST(SqliteProfileCrashTest, ValuesWrittenTogetherSurviveKillWhole) {
  TempDir dir;
  LogCapture log;
  const std::string path = dir.File("profile.db");
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::uniform_int_distribution<int> delayUs(2'000, 40'000);
  uint32_t totalAcked = 0;

  for (int round = 1; round <= kKills; ++round) {
    SCOPED_TRACE("round " + std::to_string(round));
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      close(fds[0]);
      WriteBatchesUntilKilled(path, fds[1], round);
    }
    close(fds[1]);
    uint32_t acked = 0;
    auto deadline = std::chrono::steady_clock::now() + std::chrono::microseconds(delayUs(random));
    bool open = ReadAcks(fds[0], acked, deadline, false);
    kill(child, SIGKILL);
    int status = 0;
    ASSERT_EQ(waitpid(child, &status, 0), child);
    if (open) ReadAcks(fds[0], acked, deadline, true);
    close(fds[0]);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL)
        << "the writer stopped on its own, status " << status;
    totalAcked += acked;

    auto store = SqliteProfileStore::Open(path);
    ASSERT_TRUE(store->Persistent());
    int rank = store->GetInt("Rank", -1);
    ASSERT_EQ(store->GetInt("Money", -1), rank);
    ASSERT_EQ(store->GetInt("Gems", -1), rank);
    if (acked > 0) {
      // This round's batches: at least every acknowledged one, at most the one being written.
      ASSERT_GE(rank, round * 1'000'000 + static_cast<int>(acked));
      ASSERT_LE(rank, round * 1'000'000 + static_cast<int>(acked) + 1);
    }
    store.reset();
    ASSERT_TRUE(log.Lines().empty()) << log.Lines()[0].text;
    ASSERT_EQ(IntegrityVerdict(path), "ok");
  }
  EXPECT_GT(totalAcked, static_cast<uint32_t>(kKills));
}

}  // namespace
}  // namespace sv
