/*
 * Checks that a game killed with SIGKILL during the shop tutorial leaves one of three whole
 * profiles: nothing bought, the card bought and paid for, or the tutorial passed as well. An
 * undisturbed run first records which frames fall in which phase, and the kill moments are drawn
 * from those frames. Each kill gets a fresh profile and a new child. Parent and child move in
 * lockstep, a go byte releasing a frame and an Ack answering it, so the parent knows the last
 * finished frame and its phase.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cstdint>
#include <map>
#include <random>
#include <string>
#include <vector>

#include "engine/ui/ui_event_system.h"
#include "game/names/scene_names.h"
#include "game/tutorials/tutorial_shop.h"
#include "platform/headless/shop_bot.h"
#include "platform/sqlite/sqlite_profile_store.h"
#include "tests/game/child_game.h"
#include "tests/platform/sqlite/profile_test_support.h"
#include "tests/support/stepped_child.h"

// A game killed anywhere in the shop tutorial: a child process opens the real shop scene
// headless on a real profile file and lets the bot tap through the tutorial; the test kills it
// at chosen frames and reads the profile the way the next start does.
namespace sv::testing {
namespace {

// Where the child stands after a frame, as the profile says.
enum Phase : int32_t { kBeforePurchase, kBought, kPassed, kPhaseCount };
constexpr std::array<const char*, kPhaseCount> kPhaseNames{"before the purchase", "bought",
                                                           "passed"};

// Sent from child to parent as raw bytes. Frames count from 1, so a sent ack never carries the
// default 0.
struct Ack {
  uint32_t frame = 0;
  int32_t phase = kBeforePurchase;
};

constexpr uint32_t kMaxFrames = 3000;
constexpr uint32_t kFramesAfterTheEnd = 20;

struct Profile {
  int level = 0, money = 0, passed = 0;
  bool operator==(const Profile&) const = default;
};
void PrintTo(const Profile& p, std::ostream* os) {
  *os << "Nuke! level " << p.level << ", " << p.money << " coins, passed " << p.passed;
}
Profile Read(SqliteProfileStore& store) {
  return {store.GetInt("Card_Nuke!_Level", 0), store.GetInt("Money", 0),
          store.GetInt("TutorialPassed_Shop", 0)};
}

// The child: the shop scene with the bot tapping, one frame per go byte.
[[noreturn]] void TapThroughTheTutorial(const std::string& path, int ackFd, int goFd) {
  {
    ChildGame game(path);
    UiEventSystem events;
    game.engine->AddSystem(&events);
    if (!game.engine->LoadSceneNow(scenes::kCustomiseShip)) _exit(11);
    ShopBot bot;
    bot.Begin();
    // Goes down on each frame with the tutorial not running, even before it starts. A tutorial
    // that never began would therefore use up the count too, which is why started is checked at
    // the end.
    uint32_t left = kFramesAfterTheEnd;
    bool started = false;
    for (uint32_t frame = 1; frame <= kMaxFrames && left > 0; ++frame) {
      char go = 0;
      // Blocks until the parent releases the next frame; a closed pipe or an error ends the child.
      if (read(goFd, &go, 1) != 1) _exit(12);
      bot.BeforeFrame(*game.engine);
      game.driver->Run(1);
      GameObject* canvas = game.engine->scene().Find("ShopTutorialCanvas");
      auto* tutorial = canvas ? canvas->GetComponent<Tutorial_Shop>() : nullptr;
      if (!tutorial) _exit(13);
      started = started || tutorial->IsRunning();
      if (!tutorial->IsRunning()) --left;
      Ack ack;
      ack.frame = frame;
      // Passed is tested first, because the card is at level 1 by then too and would read as
      // bought.
      ack.phase = Prefs::GetInt("TutorialPassed_Shop", 0) == 1 ? kPassed
                  : Prefs::GetInt("Card_Nuke!_Level", 0) == 1  ? kBought
                                                               : kBeforePurchase;
      if (!WriteAll(ackFd, &ack, sizeof ack)) _exit(14);
    }
    // events is destroyed before game, so the engine has to drop its pointer first.
    game.engine->RemoveSystem(&events);
    if (!started || left > 0) _exit(15);
  }
  _exit(0);
}

struct Scenario {
  const char* name;
  int money;
  int moneyAfter;  // once the first level is bought
};
void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.name;
}

class TutorialShopKill : public ::testing::TestWithParam<Scenario> {
 protected:
  // Writing to a pipe whose reader has died raises SIGPIPE, which by default would end the whole
  // test process instead of failing one write.
  void SetUp() override { previousPipeHandler = signal(SIGPIPE, SIG_IGN); }
  void TearDown() override { signal(SIGPIPE, previousPipeHandler); }

  // A killed child can leave a write-ahead log beside the database, so that goes too. The card
  // level and the shop flag stay unset and read as 0.
  void WriteStart() {
    std::filesystem::remove(path);
    std::filesystem::remove(path + "-wal");
    auto store = SqliteProfileStore::Open(path);
    store->SetInt("TutorialPassed_Gameplay", 1);
    store->SetInt("Rank", 1);
    store->SetInt("Money", GetParam().money);
  }
  SteppedChild StartChild() {
    return SteppedChild::Start(
        [&](int ackFd, int goFd) { TapThroughTheTutorial(path, ackFd, goFd); });
  }

  TempDir dir;
  std::string path = dir.File("profile.db");
  sighandler_t previousPipeHandler = SIG_DFL;
};

TEST_P(TutorialShopKill, AKilledTutorialIsOfferedAgainOrPassedWithTheCard) {
  const Scenario& scenario = GetParam();
  const std::array<Profile, kPhaseCount> expected{Profile{0, scenario.money, 0},
                                                  Profile{1, scenario.moneyAfter, 0},
                                                  Profile{1, scenario.moneyAfter, 1}};

  // A visit nobody kills, to learn which frames belong to which phase.
  WriteStart();
  std::vector<Ack> reference;
  {
    SteppedChild child = StartChild();
    ASSERT_GT(child.pid, 0);
    Ack ack;
    while (child.Go() && child.NextAck(ack)) reference.push_back(ack);
    int status = child.Finish(false);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  {
    auto store = SqliteProfileStore::Open(path);
    EXPECT_EQ(Read(*store), expected[kPassed]) << "a tutorial played through";
  }

  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::map<int, std::vector<uint32_t>> framesOf;
  for (const Ack& a : reference) framesOf[a.phase].push_back(a.frame);
  // A phase enters the map only with a frame, so three entries mean that each list below has at
  // least one frame to pick from.
  ASSERT_EQ(framesOf.size(), static_cast<size_t>(kPhaseCount)) << "a phase was never reached";
  struct Moment {
    uint32_t frame;
    bool midFrame;
    int delayUs;
  };
  std::vector<Moment> moments;
  std::uniform_int_distribution<int> delayUs(0, 400);
  for (const auto& [phase, frames] : framesOf) {
    for (int k = 0; k < 4; ++k) {
      uint32_t frame = frames[std::uniform_int_distribution<size_t>(0, frames.size() - 1)(random)];
      moments.push_back({frame, k % 2 == 1, delayUs(random)});
    }
    // The last frame before each change, where the next frame writes.
    if (phase > kBeforePurchase) {
      // If the purchase first shows in the ack of frame 200, these kills use frame 199: one at
      // rest after it, then two in frame 200, timed at 150 and 300 us.
      for (int k = 0; k < 3; ++k) moments.push_back({frames.front() - 1, k > 0, k * 150});
    }
  }

  for (const Moment& moment : moments) {
    SCOPED_TRACE("kill after frame " + std::to_string(moment.frame) +
                 (moment.midFrame ? " + " + std::to_string(moment.delayUs) + " us" : ""));
    WriteStart();
    SteppedChild child = StartChild();
    ASSERT_GT(child.pid, 0);
    Ack ack;
    ASSERT_TRUE(child.StepUntil(ack, [&](const Ack& a) { return a.frame == moment.frame; }));
    if (moment.midFrame) child.GoAndWait(moment.delayUs);
    int status = child.Finish(true);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    auto store = SqliteProfileStore::Open(path);
    ASSERT_TRUE(store->Persistent());
    Profile found = Read(*store);
    // The phase comes from this child's own ack, not from the reference run, which only chose the
    // frame.
    const Profile& now = expected[static_cast<size_t>(ack.phase)];
    // A kill inside a frame may land before or after its write, so either neighbouring state is
    // fine, but no mixture. With 140 coins, level 0 with 140 or level 1 with 40 passes, while
    // level 1 with 140 fails. After the last phase there is no next state to allow.
    if (moment.midFrame && ack.phase + 1 < kPhaseCount) {
      const Profile& next = expected[static_cast<size_t>(ack.phase + 1)];
      EXPECT_TRUE(found == now || found == next)
          << "killed " << kPhaseNames[static_cast<size_t>(ack.phase)] << ": "
          << ::testing::PrintToString(found);
    } else {
      EXPECT_EQ(found, now) << "killed " << kPhaseNames[static_cast<size_t>(ack.phase)];
    }
    store.reset();
    EXPECT_EQ(IntegrityVerdict(path), "ok");
  }
}

// The first level costs 100 coins: 140 leaves 40, while a wallet of 30 is emptied and still gets
// the card.
INSTANTIATE_TEST_SUITE_P(Wallets, TutorialShopKill,
                         ::testing::Values(Scenario{"CoinsForThePrice", 140, 40},
                                           Scenario{"FewerCoinsThanThePrice", 30, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sv::testing
