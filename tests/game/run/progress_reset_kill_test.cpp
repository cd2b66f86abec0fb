#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "game/run/menu_logic.h"
#include "platform/sqlite/sqlite_profile_store.h"
#include "tests/game/child_game.h"
#include "tests/game/run/filled_profile.h"
#include "tests/platform/sqlite/profile_test_support.h"
#include "tests/support/stepped_child.h"

// A game killed while the player resets the progress: a child process opens the settings of the
// real "game" scene on a real profile file and confirms the reset; the test kills it before,
// during and after that frame and reads the profile the way the next start does.
namespace sv::testing {
namespace {

constexpr uint32_t kResetFrame = 5;  // the frame whose start confirms the reset
constexpr uint32_t kLastFrame = 90;  // the fade and the fresh scene

// The child: one frame per go byte; it acknowledges each frame when it is done.
[[noreturn]] void ResetTheProgress(const std::string& path, int ackFd, int goFd) {
  {
    ChildGame game(path);
    auto* menu = game.Scripts()->GetComponent<MenuLogic>();
    menu->Button_Menu_Settings();
    menu->Button_Settings_Reset();
    for (uint32_t frame = 1; frame <= kLastFrame; ++frame) {
      char go = 0;
      if (read(goFd, &go, 1) != 1) _exit(11);
      if (frame == kResetFrame) menu->Button_Reset_Yes();
      game.driver->Run(1);
      if (!WriteAll(ackFd, &frame, sizeof frame)) _exit(12);
    }
  }
  _exit(0);
}

// What the next start finds: the whole old profile, the whole reset one, or a mix.
enum class Found { Old, Reset, Mixed };
const char* Name(Found f) {
  return f == Found::Old ? "old" : f == Found::Reset ? "reset" : "mixed";
}

class ProgressResetKill : public ::testing::Test {
 protected:
  void SetUp() override {
    content = LoadShippedContent();
    entries = FilledProfile(*content);
    previousPipeHandler = signal(SIGPIPE, SIG_IGN);
  }
  void TearDown() override { signal(SIGPIPE, previousPipeHandler); }

  void WriteStart() {
    std::filesystem::remove(path);
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
    auto store = SqliteProfileStore::Open(path);
    Fill(*store, entries);
  }

  Found ReadBack(std::string& differences) {
    auto store = SqliteProfileStore::Open(path);
    EXPECT_TRUE(store->Persistent());
    int old = 0, reset = 0;
    for (const ProfileEntry& e : entries) {
      ProfileEntry::Value value = Read(*store, e);
      old += value == e.before;
      reset += value == e.afterReset;
      if (value != e.before) differences += e.key + " ";
    }
    const int all = static_cast<int>(entries.size());
    if (old == all) return Found::Old;
    return reset == all ? Found::Reset : Found::Mixed;
  }

  TempDir dir;
  std::string path = dir.File("profile.db");
  std::unique_ptr<GameContent> content;
  std::vector<ProfileEntry> entries;
  sighandler_t previousPipeHandler = SIG_DFL;
};

TEST_F(ProgressResetKill, TheNextStartFindsTheWholeOldOrTheWholeResetProfile) {
  // A child nobody kills leaves the reset profile.
  WriteStart();
  {
    SteppedChild child =
        SteppedChild::Start([&](int ackFd, int goFd) { ResetTheProgress(path, ackFd, goFd); });
    ASSERT_GT(child.pid, 0);
    uint32_t frame = 0;
    while (child.Go() && child.NextAck(frame)) {
    }
    int status = child.Finish(false);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    std::string differences;
    ASSERT_EQ(ReadBack(differences), Found::Reset);
  }

  // Kills after a frame is acknowledged, and kills a few microseconds into the frame that
  // confirms the reset, where the write itself happens.
  struct KillMoment {
    uint32_t afterFrame;
    bool midFrame;
    int delayUs;
  };
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::vector<KillMoment> moments = {{kResetFrame - 2, false, 0},
                                     {kResetFrame - 1, false, 0},
                                     {kResetFrame, false, 0},
                                     {kResetFrame + 30, false, 0}};
  // Most of them early, where the write is.
  for (int k = 0; k < 16; ++k) {
    std::uniform_int_distribution<int> delayUs(0, k % 2 == 0 ? 300 : 1500);
    moments.push_back({kResetFrame - 1, true, delayUs(random)});
  }

  int found[3] = {};
  for (const KillMoment& moment : moments) {
    SCOPED_TRACE("kill after frame " + std::to_string(moment.afterFrame) +
                 (moment.midFrame ? " + " + std::to_string(moment.delayUs) + " us" : ""));
    WriteStart();
    SteppedChild child =
        SteppedChild::Start([&](int ackFd, int goFd) { ResetTheProgress(path, ackFd, goFd); });
    ASSERT_GT(child.pid, 0);
    uint32_t frame = 0;
    ASSERT_TRUE(child.StepUntil(frame, [&](uint32_t f) { return f == moment.afterFrame; }))
        << "the child stopped before the frame";
    if (moment.midFrame) child.GoAndWait(moment.delayUs);
    int status = child.Finish(true);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    std::string differences;
    Found f = ReadBack(differences);
    ++found[static_cast<int>(f)];
    EXPECT_NE(f, Found::Mixed) << "changed: " << differences;
    if (!moment.midFrame) {
      EXPECT_EQ(f, moment.afterFrame < kResetFrame ? Found::Old : Found::Reset) << Name(f);
    }
    EXPECT_EQ(IntegrityVerdict(path), "ok");
  }
  std::printf("%zu kills: %d found the old profile, %d the reset one\n", moments.size(),
              found[static_cast<int>(Found::Old)], found[static_cast<int>(Found::Reset)]);
}

}  // namespace
}  // namespace sv::testing
