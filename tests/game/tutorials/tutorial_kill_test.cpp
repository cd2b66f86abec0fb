#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <random>
#include <string>
#include <vector>

#include "game/names/profile_keys.h"
#include "game/run/game_manager.h"
#include "game/run/menu_logic.h"
#include "game/tutorials/tutorial_game.h"
#include "platform/headless/autoplay_bot.h"
#include "tests/game/child_game.h"
#include "tests/platform/sqlite/profile_test_support.h"
#include "tests/support/stepped_child.h"
#include "tests/support/temp_dir.h"

// A game killed anywhere in the gameplay tutorial: a child process plays it with the bot on a
// fresh profile file, one frame per go; the test kills it at seeded frames and starts the game
// again on what the kill left.
namespace sv::testing {
namespace {

struct Ack {
  uint32_t frame = 0;
  int32_t passed = 0;  // the tutorial's pass was stored by this frame
};

constexpr uint32_t kMaxFrames = 6000;
constexpr uint32_t kFramesAfterPass = 30;

[[noreturn]] void PlayTheTutorial(const std::string& path, int ackFd, int goFd) {
  {
    ChildGame game(path);
    AutoplayBot bot;
    game.driver->SetBeforeFrame([&bot](Engine& e, uint64_t frame) { bot.BeforeFrame(e, frame); });
    uint32_t after = 0;
    for (uint32_t frame = 1; frame <= kMaxFrames && after < kFramesAfterPass; ++frame) {
      char go = 0;
      if (read(goFd, &go, 1) != 1) _exit(12);
      game.driver->Run(1);
      Ack ack{frame, game.store->GetInt("TutorialPassed_Gameplay", 0)};
      if (ack.passed) ++after;
      if (!WriteAll(ackFd, &ack, sizeof ack)) _exit(13);
    }
    if (after == 0) _exit(14);
  }
  _exit(0);
}

class TutorialKill : public ::testing::Test {
 protected:
  void SetUp() override { previousPipeHandler = signal(SIGPIPE, SIG_IGN); }
  void TearDown() override { signal(SIGPIPE, previousPipeHandler); }
  void Fresh() {
    std::filesystem::remove(path);
    std::filesystem::remove(path + "-wal");
    std::filesystem::remove(path + "-shm");
  }
  SteppedChild Start() {
    return SteppedChild::Start([&](int ackFd, int goFd) { PlayTheTutorial(path, ackFd, goFd); });
  }

  TempDir dir;
  std::string path = dir.File("profile.db");
  sighandler_t previousPipeHandler = SIG_DFL;
};

TEST_F(TutorialKill, AKilledTutorialIsOfferedAgainAndAPassedOneIsNot) {
  // A child nobody kills: the frames of the tutorial, and the one that stores its pass.
  Fresh();
  uint32_t passFrame = 0, lastFrame = 0;
  {
    SteppedChild child = Start();
    ASSERT_GT(child.pid, 0);
    Ack ack;
    while (child.Go() && child.NextAck(ack)) {
      if (ack.passed && passFrame == 0) passFrame = ack.frame;
      lastFrame = ack.frame;
    }
    int status = child.Finish(false);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  ASSERT_GT(passFrame, 60u) << "the bot passes the tutorial";

  struct Moment {
    uint32_t frame;
    bool midFrame;
    int delayUs;
  };
  std::vector<Moment> moments;
  const unsigned seed = 20261224;
  std::mt19937 random(seed);
  std::uniform_int_distribution<uint32_t> during(1, passFrame - 1);
  std::uniform_int_distribution<int> delayUs(0, 400);
  for (int k = 0; k < 8; ++k) moments.push_back({during(random), k % 2 == 1, delayUs(random)});
  for (int k = 0; k < 3; ++k) moments.push_back({passFrame - 1, true, k * 150});
  moments.push_back({lastFrame - 1, false, 0});

  for (const Moment& m : moments) {
    SCOPED_TRACE("kill after frame " + std::to_string(m.frame) +
                 (m.midFrame ? " + " + std::to_string(m.delayUs) + " us" : "") + " of " +
                 std::to_string(passFrame));
    Fresh();
    SteppedChild child = Start();
    ASSERT_GT(child.pid, 0);
    Ack ack;
    ASSERT_TRUE(child.StepUntil(ack, [&](const Ack& a) { return a.frame == m.frame; }));
    if (m.midFrame) child.GoAndWait(m.delayUs);
    int status = child.Finish(true);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    EXPECT_EQ(IntegrityVerdict(path), "ok");

    // The next start, on what the kill left.
    ChildGame game(path);
    int passed = game.store->GetInt("TutorialPassed_Gameplay", 0);
    if (ack.passed) {
      EXPECT_EQ(passed, 1);
    } else if (!m.midFrame || m.frame + 1 < passFrame) {
      EXPECT_EQ(passed, 0) << "only the end of the tutorial stores its pass";
    }
    GameObject* scripts = game.Scripts();
    ASSERT_NE(scripts, nullptr);
    scripts->GetComponent<MenuLogic>()->Button_Menu_TapToStart();
    game.driver->Run(60);
    EXPECT_EQ(game.engine->time.timeScale, 1);
    auto* tutorial = scripts->GetComponent<Tutorial_Game>();
    if (passed) {
      EXPECT_TRUE(scripts->GetComponent<GameManager>()->bIsPlaying) << "a regular run";
    } else {
      EXPECT_TRUE(tutorial->isTutorialActive) << "the tutorial again, from its start";
      EXPECT_TRUE(tutorial->moveTutorial->ActiveSelf());
    }
  }
}

}  // namespace
}  // namespace sv::testing
