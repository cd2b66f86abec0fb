#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event_system.h"
#include "game/names/profile_keys.h"
#include "game/progression/daily_reward_system.h"
#include "platform/desktop/desktop_calendar.h"
#include "platform/sqlite/sqlite_profile_store.h"
#include "tests/game/child_game.h"
#include "tests/platform/sqlite/profile_test_support.h"
#include "tests/support/fake_rewarded_video.h"
#include "tests/support/stepped_child.h"

// A game killed while the player claims the daily reward: a child process opens the real "game"
// scene headless on a real profile file, taps the claim and plays on; the test kills it at
// chosen moments and reads the profile the way the next start does.
namespace sv::testing {
namespace {

namespace keys = profile_keys;

constexpr CalendarDate kToday{2026, 12, 24};
constexpr int kTapFrame = 6;      // the claim is tapped after this frame
constexpr int kFramesAfter = 20;  // frames played after the tap
constexpr int kStartCoins = 30;

// What the child says after each frame: its number, and whether the claim is stored.
struct Ack {
  uint32_t frame = 0;
  int32_t claimed = 0;
};

[[noreturn]] void ClaimUntilKilled(const std::string& path, int ackFd, int goFd) {
  {
    // The video network and the calendar are there before the popup's first frame.
    FakeRewardedVideo network;
    network.loaded = false;
    RewardedVideo::Install(&network);
    DesktopCalendar calendar(kToday, ShortDatePattern{ShortDatePattern::Order::DayMonthYear, '.'});
    Calendar::Install(&calendar);
    ChildGame game(path);
    UiEventSystem events;
    game.engine->AddSystem(&events);
    for (uint32_t frame = 1; frame <= kTapFrame + kFramesAfter; ++frame) {
      char go = 0;
      if (read(goFd, &go, 1) != 1) _exit(12);
      game.driver->Run(1);
      GameObject* canvas = game.engine->scene().Find("DailyRewardCanvas");
      DailyRewardSystem* popup = canvas ? canvas->GetComponent<DailyRewardSystem>() : nullptr;
      if (!popup) _exit(11);
      if (frame == kTapFrame) {
        // A finger on the claim button, lifted in the next frame.
        Rect r = popup->claimButton_NoAds->gameObject().GetComponent<RectTransform>()->ScreenRect();
        Vec2 screen = game.engine->camera.screenSize;
        Vec2 at{(r.x + r.w / 2) / screen.x, (r.y + r.h / 2) / screen.y};
        game.driver->Press(game.driver->Frame(), at);
        game.driver->Release(game.driver->Frame() + 1, at);
      }
      Ack ack{frame, popup->Claimed() ? 1 : 0};
      if (!WriteAll(ackFd, &ack, sizeof ack)) _exit(13);
    }
    game.engine->RemoveSystem(&events);
    Calendar::Install(nullptr);
    RewardedVideo::Install(nullptr);
  }
  _exit(0);
}

SteppedChild StartChild(const std::string& path) {
  return SteppedChild::Start([&](int ackFd, int goFd) { ClaimUntilKilled(path, ackFd, goFd); });
}

// The profile's part in a claim.
struct Claim {
  int coins = 0;
  int day = 0;  // 0: absent
  std::string text, iso;
  bool operator==(const Claim&) const = default;
};
void PrintTo(const Claim& c, std::ostream* os) {
  *os << c.coins << " coins, day " << c.day << ", \"" << c.text << "\" \"" << c.iso << "\"";
}

Claim Read(SqliteProfileStore& store) {
  return {store.GetInt(std::string(keys::kMoney), 0),
          store.GetInt(std::string(keys::kRewardDayNumber), 0),
          store.GetString(std::string(keys::kLastRewardDate), ""),
          store.GetString(std::string(keys::kLastRewardDateIso), "")};
}

class DailyRewardKill : public ::testing::Test {
 protected:
  void SetUp() override { previousPipeHandler = signal(SIGPIPE, SIG_IGN); }
  void TearDown() override { signal(SIGPIPE, previousPipeHandler); }

  void WriteStart() {
    std::filesystem::remove(path);
    std::filesystem::remove(path + "-wal");
    auto store = SqliteProfileStore::Open(path);
    for (auto key : {keys::kTutorialPassedGameplay, keys::kTutorialPassedPowerups,
                     keys::kTutorialPassedShop}) {
      store->SetInt(key, 1);
    }
    store->SetInt(keys::kMoney, kStartCoins);
  }

  TempDir dir;
  std::string path = dir.File("profile.db");
  sighandler_t previousPipeHandler = SIG_DFL;
};

TEST_F(DailyRewardKill, AKilledClaimHasPaidAllOfItOrNoneOfIt) {
  const Claim before{kStartCoins, 0, "", ""};
  const Claim after{kStartCoins + 50, 2, "24.12.2026", "2026-12-24"};

  // A claim nobody kills, to learn the frame it is stored in.
  WriteStart();
  uint32_t storedFrame = 0;
  {
    SteppedChild child = StartChild(path);
    ASSERT_GT(child.pid, 0);
    Ack ack;
    while (child.Go() && child.NextAck(ack)) {
      if (ack.claimed && storedFrame == 0) storedFrame = ack.frame;
    }
    int status = child.Finish(false);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
    auto store = SqliteProfileStore::Open(path);
    EXPECT_EQ(Read(*store), after);
  }
  ASSERT_GT(storedFrame, static_cast<uint32_t>(kTapFrame));

  // Kills between frames around the claim, and inside the frame that stores it, some
  // microseconds in (drawn from a seed the trace names).
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  struct Moment {
    uint32_t frame;
    bool midFrame;
    int delayUs;
  };
  std::vector<Moment> moments;
  for (uint32_t frame = kTapFrame - 1; frame <= storedFrame + 1; ++frame) {
    moments.push_back({frame, false, 0});
  }
  std::uniform_int_distribution<int> delayUs(0, 500);
  for (int k = 0; k < 16; ++k) moments.push_back({storedFrame - 1, true, delayUs(random)});

  int paid = 0, unpaid = 0;
  for (const Moment& moment : moments) {
    SCOPED_TRACE("kill after frame " + std::to_string(moment.frame) +
                 (moment.midFrame ? " + " + std::to_string(moment.delayUs) + " us" : ""));
    WriteStart();
    SteppedChild child = StartChild(path);
    ASSERT_GT(child.pid, 0);
    Ack ack;
    bool reached = child.StepUntil(ack, [&](const Ack& a) { return a.frame == moment.frame; });
    ASSERT_TRUE(reached);
    if (moment.midFrame) {
      child.GoAndWait(moment.delayUs);
    }
    int status = child.Finish(true);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;

    auto store = SqliteProfileStore::Open(path);
    ASSERT_TRUE(store->Persistent());
    Claim found = Read(*store);
    if (moment.midFrame) {
      EXPECT_TRUE(found == before || found == after) << ::testing::PrintToString(found);
    } else {
      EXPECT_EQ(found, ack.claimed ? after : before);
    }
    (found == after ? paid : unpaid) += 1;
    store.reset();
    EXPECT_EQ(IntegrityVerdict(path), "ok");
  }
  EXPECT_GT(paid, 0);
  EXPECT_GT(unpaid, 0);
  std::printf("%zu kills: %d after the claim was stored, %d before\n", moments.size(), paid,
              unpaid);
}

}  // namespace
}  // namespace sv::testing
