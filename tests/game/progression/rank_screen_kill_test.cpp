#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <chrono>
#include <cstdint>
#include <map>
#include <memory>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "game/content/game_content.h"
#include "game/names/scene_names.h"
#include "game/names/tags.h"
#include "game/progression/ranking_up_ui.h"
#include "game/progression/rankup_system.h"
#include "game/run/collision_logic.h"
#include "game/run/exp_logic.h"
#include "game/run/extra_life_popup.h"
#include "game/run/menu_logic.h"
#include "game/run/player_death.h"
#include "game/run/run_report.h"
#include "game/scenes/scene_registry.h"
#include "platform/headless/fixed_step_driver.h"
#include "platform/sqlite/sqlite_profile_store.h"
#include "tests/game/child_game.h"
#include "tests/platform/sqlite/profile_test_support.h"
#include "tests/support/stepped_child.h"

// A game killed anywhere on the rank screen: a child process plays a run of the real "game"
// scene headless on a real profile file, dies, declines the revive and sits through the rank
// screen; the test kills it at chosen frames and reads the profile the way the next start does.
namespace sv::testing {
namespace {

// Where the child stands after a frame.
enum Phase : int32_t {
  kRun,         // flying, dying, or in the fade to the rank screen
  kStartDelay,  // the rank screen is up, the fill has not started
  kFilling,
  kPresenting,  // a rank-up presentation is shown
  kFillEnded,   // waiting for Continue
  kLeaving,     // Continue tapped: the fade, then the offer or the game-over screen
  kPhaseCount,
};
constexpr std::array<const char*, kPhaseCount> kPhaseNames{"run",        "start delay", "filling",
                                                           "presenting", "fill ended",  "leaving"};

// What the child says after each frame, before it waits for the next go.
struct Ack {
  uint32_t frame = 0;
  int32_t phase = kRun;
  int32_t presentedRank = 0;  // the rank on the presentation screen, in kPresenting
};

// The four values a run's end changes.
struct Wallet {
  int rank = 0, exp = 0, money = 0, gems = 0;
  bool operator==(const Wallet&) const = default;
};
void PrintTo(const Wallet& w, std::ostream* os) {
  *os << "rank " << w.rank << " exp " << w.exp << ", " << w.money << " coins " << w.gems << " gems";
}

Wallet Read(SqliteProfileStore& store) {
  return {store.GetInt("Rank", 0), store.GetInt("CurrentEXP", 0), store.GetInt("Money", 0),
          store.GetInt("Gems", 0)};
}

constexpr int kPlayFrames = 10;        // flying before the hit: too short to collect anything
constexpr int kFramesPerScreen = 8;    // each presentation screen stays up this long
constexpr int kFramesBeforeLeave = 6;  // after the fill ends, before Continue
constexpr int kFramesAfterLeave = 90;  // the fade and the screen that follows
constexpr int kMaxFrames = 6000;

// The child: plays one run to its death and through the rank screen, one frame per go byte.
[[noreturn]] void PlayThroughTheRankScreen(const std::string& path, int runExp, int ackFd,
                                           int goFd) {
  {
    ChildGame game(path);
    Engine& engine = *game.engine;
    FixedStepDriver& driver = *game.driver;
    GameObject* scripts = game.Scripts();
    if (!scripts) _exit(11);
    auto* death = scripts->GetComponent<PlayerDeath>();
    RankupSystem* rank = death->RankCanvas->GetComponent<RankupSystem>();
    GameObject* rankupCanvas = rank->rankupCanvas.Get();
    RankingUpUI* presentation = rankupCanvas->GetComponent<RankingUpUI>();
    scripts->GetComponent<MenuLogic>()->Button_Menu_TapToStart();

    bool rankScreenSeen = false, left = false;
    int framesInState = 0, lastPhase = -1, framesLeft = kFramesAfterLeave;
    for (uint32_t frame = 1; frame <= kMaxFrames && framesLeft > 0; ++frame) {
      char go = 0;
      if (read(goFd, &go, 1) != 1) _exit(12);
      if (frame == kPlayFrames) {
        // The run's EXP, then an enemy rams the ship and the revive is declined.
        scripts->GetComponent<ExpLogic>()->TotalEXPEarnt = runExp;
        GameObject* rock = engine.scene().Create("Rock");
        rock->SetTag(tags::kEnemy);
        death->Player->GetComponent<CollisionLogic>()->HitBy(*rock);
      }
      driver.Run(1);
      if (ExtraLifePopup* popup = death->ExtraLifePopupRef.Get(); popup && popup->IsShown()) {
        popup->Button_No();
      }

      Ack ack;
      ack.frame = frame;
      rankScreenSeen = rankScreenSeen || death->RankCanvas->ActiveSelf();
      if (left) {
        ack.phase = kLeaving;
      } else if (!rankScreenSeen) {
        ack.phase = kRun;
      } else if (rankupCanvas->ActiveSelf()) {
        ack.phase = kPresenting;
        ack.presentedRank = presentation->newRank;
      } else if (rank->FillEnded()) {
        ack.phase = kFillEnded;
      } else if (rank->isUpdatingProgressBar) {
        ack.phase = kFilling;
      } else {
        ack.phase = kStartDelay;
      }
      framesInState = ack.phase == lastPhase ? framesInState + 1 : 1;
      lastPhase = ack.phase;
      if (!WriteAll(ackFd, &ack, sizeof ack)) _exit(13);

      // The player's taps, for the next frame.
      if (ack.phase == kPresenting && framesInState % kFramesPerScreen == 0) {
        presentation->Button_Continue();
      } else if (ack.phase == kFillEnded && framesInState == kFramesBeforeLeave) {
        rank->Button_Continue();
        left = true;
      } else if (ack.phase == kLeaving) {
        --framesLeft;
      }
    }
    if (RunStateName(engine) != "gameover") _exit(14);
  }
  _exit(0);
}

SteppedChild StartChild(const std::string& path, int runExp) {
  return SteppedChild::Start(
      [&](int ackFd, int goFd) { PlayThroughTheRankScreen(path, runExp, ackFd, goFd); });
}

// Where a kill lands: after the child acknowledged frame `frame`, either while it waits for the
// next go, or (mid-frame) some microseconds into the next frame.
struct KillMoment {
  uint32_t frame = 0;
  bool midFrame = false;
  int delayUs = 0;
};

struct Scenario {
  const char* name;
  Wallet start;
  int runExp;
};

void PrintTo(const Scenario& s, std::ostream* os) {
  *os << s.name;
}

class RankScreenKill : public ::testing::TestWithParam<Scenario> {
 protected:
  // A child that has finished closes its pipe: writing to it must fail, not end the test.
  void SetUp() override {
    content = LoadShippedContent();
    previousPipeHandler = signal(SIGPIPE, SIG_IGN);
  }
  void TearDown() override { signal(SIGPIPE, previousPipeHandler); }

  // The profile's state at the start of every round.
  void WriteStart() {
    std::filesystem::remove(path);
    std::filesystem::remove(path + "-wal");
    auto store = SqliteProfileStore::Open(path);
    const Wallet& s = GetParam().start;
    store->SetInt("TutorialPassed_Gameplay", 1);
    store->SetInt("TutorialPassed_Shop", 1);
    store->SetInt("Rank", s.rank);
    store->SetInt("CurrentEXP", s.exp);
    store->SetInt("Money", s.money);
    store->SetInt("Gems", s.gems);
  }

  // What the run must leave: the rank table's EXP per rank and rewards, worked out here.
  Wallet Expected(std::vector<int>& ranksReached) const {
    const std::vector<Rank>& ranks = content->ranks.ranks;
    Wallet w = GetParam().start;
    int left = GetParam().runExp;
    while (left > 0 && w.rank < kMaxRank) {
      int toComplete = ranks[static_cast<size_t>(w.rank)].expNeeded - w.exp;
      if (left < toComplete) {
        w.exp += left;
        left = 0;
        break;
      }
      left -= toComplete;
      w.exp = 0;
      ++w.rank;
      ranksReached.push_back(w.rank);
      for (const RewardItem& reward : ranks[static_cast<size_t>(w.rank - 1)].rewards) {
        if (reward.ItemType == RewardItemType::COINS) w.money += reward.AmountRewarded;
        if (reward.ItemType == RewardItemType::GEMS) w.gems += reward.AmountRewarded;
      }
    }
    w.money += left;  // one coin per EXP beyond the top
    return w;
  }

  TempDir dir;
  std::string path = dir.File("profile.db");
  std::unique_ptr<GameContent> content;
  sighandler_t previousPipeHandler = SIG_DFL;
};

TEST_P(RankScreenKill, EveryRankIsPaidExactlyOnceWhereverTheGameIsKilled) {
  const Scenario& scenario = GetParam();
  std::vector<int> ranksReached;
  const Wallet before = scenario.start;
  const Wallet after = Expected(ranksReached);
  ASSERT_GE(ranksReached.size(), 2u) << "the scenario must cross ranks";

  // A run nobody kills, to learn which frames belong to which moment of the screen.
  WriteStart();
  std::vector<Ack> reference;
  {
    SteppedChild child = StartChild(path, scenario.runExp);
    ASSERT_GT(child.pid, 0);
    Ack ack;
    while (child.Go() && child.NextAck(ack)) reference.push_back(ack);
    int status = child.Finish(false);
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  }
  std::vector<int> presented;
  for (size_t i = 0; i < reference.size(); ++i) {
    const Ack& a = reference[i];
    if (a.phase == kPresenting && (i == 0 || reference[i - 1].phase != kPresenting ||
                                   reference[i - 1].presentedRank != a.presentedRank)) {
      presented.push_back(a.presentedRank);
    }
  }
  EXPECT_EQ(presented, ranksReached) << "every rank reached is presented once, in order";
  {
    auto store = SqliteProfileStore::Open(path);
    EXPECT_EQ(Read(*store), after) << "a run played through";
  }

  // Kill moments: for every moment of the screen (and every rank's presentation) a few frames
  // drawn from the seeded source, half of them landing inside the frame that follows; and the
  // frame before the rank screen opens, whose next frame stores the run.
  const unsigned seed = std::random_device{}();
  SCOPED_TRACE("seed " + std::to_string(seed));
  std::mt19937 random(seed);
  std::map<std::pair<int, int>, std::vector<uint32_t>> framesOf;  // (phase, rank) -> frames
  for (const Ack& a : reference) framesOf[{a.phase, a.presentedRank}].push_back(a.frame);
  for (int phase = kRun; phase < kPhaseCount; ++phase) {
    bool found = false;
    for (const auto& [key, frames] : framesOf) found = found || key.first == phase;
    EXPECT_TRUE(found) << "the run never reached " << kPhaseNames[static_cast<size_t>(phase)];
  }
  std::vector<KillMoment> moments;
  std::uniform_int_distribution<int> delayUs(0, 400);
  for (const auto& [key, frames] : framesOf) {
    for (int k = 0; k < 3; ++k) {
      uint32_t frame = frames[std::uniform_int_distribution<size_t>(0, frames.size() - 1)(random)];
      moments.push_back({frame, k % 2 == 1, delayUs(random)});
    }
  }
  auto firstStored = std::find_if(reference.begin(), reference.end(),
                                  [](const Ack& a) { return a.phase != kRun; });
  ASSERT_NE(firstStored, reference.end());
  for (int k = 0; k < 4; ++k) moments.push_back({firstStored->frame - 1, k > 0, k * 100});

  std::array<int, kPhaseCount> killsIn{};
  int killsStored = 0;
  for (const KillMoment& moment : moments) {
    SCOPED_TRACE("kill after frame " + std::to_string(moment.frame) +
                 (moment.midFrame ? " + " + std::to_string(moment.delayUs) + " us" : ""));
    WriteStart();
    SteppedChild child = StartChild(path, scenario.runExp);
    ASSERT_GT(child.pid, 0);
    Ack ack;
    ASSERT_TRUE(child.StepUntil(ack, [&](const Ack& a) { return a.frame == moment.frame; }))
        << "the child stopped before the frame";
    if (moment.midFrame) child.GoAndWait(moment.delayUs);
    int status = child.Finish(true);
    ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "status " << status;
    ++killsIn[static_cast<size_t>(ack.phase)];

    // The profile as the next start finds it: the run's end stored whole, or not at all.
    auto store = SqliteProfileStore::Open(path);
    ASSERT_TRUE(store->Persistent());
    Wallet found = Read(*store);
    if (ack.phase != kRun) {
      ++killsStored;
      EXPECT_EQ(found, after) << "killed in " << kPhaseNames[static_cast<size_t>(ack.phase)];
    } else if (moment.midFrame) {
      EXPECT_TRUE(found == before || found == after) << ::testing::PrintToString(found);
    } else {
      EXPECT_EQ(found, before);
    }
    store.reset();
    EXPECT_EQ(IntegrityVerdict(path), "ok");
  }
  for (int phase = kRun; phase < kPhaseCount; ++phase) {
    EXPECT_GT(killsIn[static_cast<size_t>(phase)], 0)
        << "no kill in " << kPhaseNames[static_cast<size_t>(phase)];
  }
  std::printf("%zu kills, %d after the run was stored\n", moments.size(), killsStored);
}

INSTANTIATE_TEST_SUITE_P(Runs, RankScreenKill,
                         ::testing::Values(
                             // Ranks 3 (200 coins, 5 gems) and 4 (250 coins), 750 EXP into rank 4.
                             Scenario{"TwoRanksWithCoinsAndGems", {2, 100, 40, 3}, 2000},
                             // Ranks 29 and 30, then 650 EXP beyond the top paid as coins.
                             Scenario{"TheTopRankAndCoinsBeyondIt", {28, 7000, 0, 0}, 8000}),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace sv::testing
