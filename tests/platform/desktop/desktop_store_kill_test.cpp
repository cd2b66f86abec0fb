#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <random>
#include <string>
#include <thread>

#include "tests/platform/desktop/store_world.h"
#include "tests/platform/sqlite/profile_test_support.h"
#include "tests/support/stepped_child.h"

// A game killed anywhere while the player buys gem packs: a child process runs the real
// manager and desktop store on real files, buying packs and tapping the sheet's Buy or Cancel
// at random, and the test kills it at random moments. The next start must deliver every paid
// purchase and credit each exactly once; no cancelled one is ever paid.
namespace sv::testing {
namespace {

constexpr std::array<int, 3> kPackGems{25, 50, 100};
constexpr int kChildFrames = 240;

// What the child says after each frame: the sheet taps it has made so far.
struct Ack {
  uint32_t frame = 0;
  std::array<int32_t, 3> bought{};  // Buy tapped, by pack
  int32_t cancelled = 0;
};

int PackOf(const std::string& productId) {
  for (int i = 0; i < 3; ++i) {
    if (ShippedStore().Pack(kGemPackNames[i]).id == productId) return i;
  }
  return -1;
}

// The child: one start of the game, buying packs one after another, one frame per go byte.
[[noreturn]] void BuyAtRandom(const std::string& folder, unsigned seed, int ackFd, int goFd) {
  Log::SetSink([](LogLevel, std::string_view) {});
  {
    StoreWorld world(folder);
    std::mt19937 random(seed);
    Ack ack;
    int onSheet = -1;  // the pack on the sheet
    for (uint32_t frame = 1; frame <= kChildFrames; ++frame) {
      char go = 0;
      if (read(goFd, &go, 1) != 1) _exit(12);
      world.Step();
      if (onSheet >= 0 && world.Sheet()) {
        // The player decides: three in four buy.
        bool buy = std::uniform_int_distribution<int>(0, 3)(random) > 0;
        if (!world.Tap(buy ? "BuyButton" : "CancelButton")) _exit(13);
        if (buy) ++ack.bought[static_cast<size_t>(onSheet)];
        if (!buy) ++ack.cancelled;
        onSheet = -1;
      } else if (onSheet < 0 && world.manager->IsInitialised() && !world.store->Confirming()) {
        onSheet = std::uniform_int_distribution<int>(0, 2)(random);
        if (onSheet == 0) world.manager->BuyGems25();
        if (onSheet == 1) world.manager->BuyGems50();
        if (onSheet == 2) world.manager->BuyGems100();
      }
      ack.frame = frame;
      if (!WriteAll(ackFd, &ack, sizeof ack)) _exit(14);
    }
  }
  _exit(0);
}

class DesktopStoreKill : public ::testing::Test {
 protected:
  void SetUp() override { previousPipeHandler = signal(SIGPIPE, SIG_IGN); }
  void TearDown() override { signal(SIGPIPE, previousPipeHandler); }
  sighandler_t previousPipeHandler = SIG_DFL;
};

TEST_F(DesktopStoreKill, EveryPaidPackIsCreditedExactlyOnceWhereverTheGameIsKilled) {
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  constexpr int kRounds = 14;
  int redelivered = 0, paidTotal = 0, cancelledTotal = 0;
  for (int round = 0; round < kRounds; ++round) {
    TempDir dir;
    const std::string folder = dir.Path().string();
    // Kills between frames land after a tap and before the purchase is delivered; half land
    // some microseconds into the next frame, inside the store's and the profile's writes.
    uint32_t killAfter = std::uniform_int_distribution<uint32_t>(20, kChildFrames - 1)(random);
    bool midFrame = round % 2 == 1;
    int delayUs = std::uniform_int_distribution<int>(0, 1500)(random);
    SCOPED_TRACE("round " + std::to_string(round) + ": kill after frame " +
                 std::to_string(killAfter) +
                 (midFrame ? " + " + std::to_string(delayUs) + " us" : ""));

    unsigned childSeed = static_cast<unsigned>(random());
    SteppedChild child = SteppedChild::Start(
        [&](int ackFd, int goFd) { BuyAtRandom(folder, childSeed, ackFd, goFd); });
    ASSERT_GT(child.pid, 0);
    Ack ack;
    char go = 1;
    bool reached = false;
    while (WriteAll(child.goFd, &go, 1) && child.NextAck(ack)) {
      if (ack.frame == killAfter) {
        reached = true;
        break;
      }
    }
    ASSERT_TRUE(reached) << "the child stopped early";
    if (midFrame) {
      WriteAll(child.goFd, &go, 1);
      std::this_thread::sleep_for(std::chrono::microseconds(delayUs));
    }
    int status = child.Finish(true);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    std::string ledgerPath = DesktopStore::PathBesideProfile(folder + "/profile.db");
    {
      std::string error;
      auto ledger = StoreLedger::Open(ledgerPath, error);
      ASSERT_TRUE(ledger) << error;
      redelivered += static_cast<int>(ledger->Uncompleted().size());
    }
    // The next start, twice: the first delivers what was left, the second finds nothing to do.
    for (int start = 0; start < 2; ++start) {
      StoreWorld world(folder);
      world.Start();
      ASSERT_TRUE(world.manager->IsInitialised());
      std::vector<StoreLedger::Entry> rows = world.store->Ledger()->All();
      std::array<int, 3> paid{};
      int expectedGems = 0;
      for (const StoreLedger::Entry& row : rows) {
        EXPECT_EQ(row.state, StoreLedger::State::Completed) << row.token;
        int pack = PackOf(row.productId);
        ASSERT_GE(pack, 0) << row.productId;
        ++paid[static_cast<size_t>(pack)];
        expectedGems += kPackGems[static_cast<size_t>(pack)];
      }
      EXPECT_EQ(world.Gems(), expectedGems) << "start " << start;
      // A Buy the child acknowledged was recorded; at most the tap in the killed frame beyond.
      int acknowledged = 0;
      for (size_t i = 0; i < 3; ++i) {
        EXPECT_GE(paid[i], ack.bought[i]) << "pack " << i;
        acknowledged += ack.bought[i];
      }
      EXPECT_LE(static_cast<int>(rows.size()), acknowledged + (midFrame ? 1 : 0));
      if (start == 0) paidTotal += static_cast<int>(rows.size());
    }
    cancelledTotal += ack.cancelled;
    EXPECT_EQ(IntegrityVerdict(folder + "/profile.db"), "ok");
    EXPECT_EQ(IntegrityVerdict(ledgerPath), "ok");
  }
  EXPECT_GT(paidTotal, 0);
  EXPECT_GT(cancelledTotal, 0);
  std::printf("%d kills, %d packs paid, %d cancelled, %d delivered again after the kill\n", kRounds,
              paidTotal, cancelledTotal, redelivered);
}

}  // namespace
}  // namespace sv::testing
