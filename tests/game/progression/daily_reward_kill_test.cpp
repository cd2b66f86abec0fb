#include <gtest/gtest.h>
#include <unistd.h>

#include <chrono>
#include <cstdint>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event_system.h"
#include "game/content/game_content.h"
#include "game/names/profile_keys.h"
#include "game/names/scene_names.h"
#include "game/progression/daily_reward_system.h"
#include "game/scenes/scene_registry.h"
#include "platform/desktop/desktop_calendar.h"
#include "platform/headless/fixed_step_driver.h"
#include "platform/sqlite/sqlite_profile_store.h"
#include "tests/platform/sqlite/profile_test_support.h"
#include "tests/support/fake_rewarded_video.h"
#include "tests/support/kill_child.h"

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
  Log::SetSink([](LogLevel, std::string_view) {});
  {
    auto store = SqliteProfileStore::Open(path);
    Prefs::Install(store.get());
    FakeRewardedVideo network;
    network.loaded = false;
    RewardedVideo::Install(&network);
    DesktopCalendar calendar(kToday, ShortDatePattern{ShortDatePattern::Order::DayMonthYear, '.'});
    Calendar::Install(&calendar);
    auto content = std::make_unique<GameContent>(
        GameContent::Load(ContentDir(std::filesystem::path(STARVANE_SOURCE_DIR) / "data")));
    EngineConfig config;
    config.seed = 1234;
    Engine engine(config);
    UiEventSystem events;
    engine.AddSystem(&events);
    RegisterScenes(engine, *content);
    FixedStepDriver driver(engine);
    if (!engine.LoadSceneNow(scenes::kGame)) _exit(10);
    for (uint32_t frame = 1; frame <= kTapFrame + kFramesAfter; ++frame) {
      char go = 0;
      if (read(goFd, &go, 1) != 1) _exit(12);
      driver.Run(1);
      GameObject* canvas = engine.scene().Find("DailyRewardCanvas");
      DailyRewardSystem* popup = canvas ? canvas->GetComponent<DailyRewardSystem>() : nullptr;
      if (!popup) _exit(11);
      if (frame == kTapFrame) {
        // A finger on the claim button, lifted in the next frame.
        Rect r = popup->claimButton_NoAds->gameObject().GetComponent<RectTransform>()->ScreenRect();
        Vec2 screen = engine.camera.screenSize;
        Vec2 at{(r.x + r.w / 2) / screen.x, (r.y + r.h / 2) / screen.y};
        driver.Press(driver.Frame(), at);
        driver.Release(driver.Frame() + 1, at);
      }
      Ack ack{frame, popup->Claimed() ? 1 : 0};
      if (write(ackFd, &ack, sizeof ack) != static_cast<ssize_t>(sizeof ack)) _exit(13);
    }
    engine.RemoveSystem(&events);
    Calendar::Install(nullptr);
    RewardedVideo::Install(nullptr);
    Prefs::Install(nullptr);
  }
  _exit(0);
}

Child StartChild(const std::string& path) {
  return testing::StartChild([&](int ackFd, int goFd) { ClaimUntilKilled(path, ackFd, goFd); });
}

// Lets the child play one more frame; false when it has stopped listening.
bool Go(const Child& child) {
  char go = 1;
  return WriteAll(child.goFd, &go, 1);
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
    Child child = StartChild(path);
    ASSERT_GT(child.pid, 0);
    Ack ack;
    while (Go(child) && NextAck(child, ack)) {
      if (ack.claimed && storedFrame == 0) storedFrame = ack.frame;
    }
    int status = Finish(child, false);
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
    Child child = StartChild(path);
    ASSERT_GT(child.pid, 0);
    Ack ack;
    bool reached = false;
    while (!reached && Go(child) && NextAck(child, ack)) reached = ack.frame == moment.frame;
    ASSERT_TRUE(reached);
    if (moment.midFrame) {
      ASSERT_TRUE(Go(child));
      std::this_thread::sleep_for(std::chrono::microseconds(moment.delayUs));
    }
    int status = Finish(child, true);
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
