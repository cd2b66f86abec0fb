/*
 * Plays the daily reward popup in the real game scene and checks when it opens, what a claim pays
 * and what it leaves in the profile. A test first prepares the stored keys, the calendar and the
 * fake video network, then calls Open, since the popup decides in its first frames whether to
 * stay. Claims mostly go through Tap, which presses a button and runs the frames that pay. Results
 * are read back from Prefs as a Wallet, and from the popup's tiles, labels and buttons. Popup() is
 * null once a popup has declined to open, so tests check Shown() before using it.
 */
#include "game/progression/daily_reward_system.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "game/presentation/currency_exchange_animation.h"
#include "game/run/run_report.h"
#include "tests/game/progression/daily_reward_fixture.h"
#include "tests/support/log_capture.h"

namespace sv::testing {
namespace {

// The shipped cycle: 50, 75, 100 coins, 5 gems, 150, 200 coins, 15 gems.
constexpr int kCycle = 7;

// Coins and gems are compared as one value, so a reward paid in the wrong currency fails as well
// as a wrong amount.
struct Wallet {
  int coins = 0, gems = 0;
  bool operator==(const Wallet&) const = default;
};
// GoogleTest finds this by argument-dependent lookup and uses it in failure messages.
void PrintTo(const Wallet& w, std::ostream* os) {
  *os << w.coins << " coins " << w.gems << " gems";
}
// Reads the profile rather than the popup's labels, because the coin label lags behind the stored
// sum while pictures fly. An absent key counts as 0.
Wallet Stored() {
  return {Prefs::GetInt(keys::kMoney, 0), Prefs::GetInt(keys::kGems, 0)};
}

using DailyReward_ = DailyRewardFixture;

TEST_F(DailyReward_, AFreshProfileSeesDayOneFramedAndTheClaimWritesTodayAndDayTwo) {
  // This has to be set before Open: with a video loaded the popup would offer claimButton and
  // claimDoubleButton in place of claimButton_NoAds.
  network.fake.loaded = false;
  Open();
  ASSERT_TRUE(Shown());
  DailyRewardSystem* popup = Popup();
  ASSERT_EQ(popup->dailyRewards.size(), static_cast<size_t>(kCycle));
  EXPECT_EQ(FramedDay(), 0);
  EXPECT_EQ(popup->dailyRewards[0].itemUI->rewardAmount->text, "+50");
  EXPECT_EQ(popup->dailyRewards[6].itemUI->rewardAmount->text, "+15");
  EXPECT_NE(popup->dailyRewards[0].itemUI->rewardImage->sprite, nullptr);
  EXPECT_EQ(popup->coinsText->text, "0 <sprite=0>");
  EXPECT_EQ(popup->gemsText->text, "0 <sprite=1>");
  EXPECT_FALSE(Visible(popup->claimButton)) << "no video: the single claim alone";
  EXPECT_FALSE(Visible(popup->claimDoubleButton));
  EXPECT_FALSE(Visible(popup->closeButton));

  Tap(popup->claimButton_NoAds);
  EXPECT_EQ(Stored(), (Wallet{50, 0}));
  // The stored number counts from 1 and names the step to be paid next, so claiming day 1 (tile 0)
  // leaves 2.
  EXPECT_EQ(Prefs::GetInt(keys::kRewardDayNumber, 0), 2);
  EXPECT_EQ(Prefs::GetString(keys::kLastRewardDate), "12/24/2026");
  EXPECT_EQ(Prefs::GetString(keys::kLastRewardDateIso), "2026-12-24");
  EXPECT_FALSE(Visible(popup->claimButton_NoAds));
  EXPECT_TRUE(Visible(popup->closeButton));
  EXPECT_EQ(FramedDay(), 0) << "the frame stays where it was when the popup opened";
  EXPECT_TRUE(popup->dailyRewards[0].itemUI->claimedMark->ActiveSelf());

  // Paid at once; the label holds back what is still flying in from the tile and counts up as
  // each picture lands, by at most 1.1 s of flight.
  CurrencyExchangeAnimation* flight = popup->currencyExchangeAnimaton.Get();
  ASSERT_NE(flight, nullptr);
  EXPECT_EQ(flight->currencyItemList.size(), 50u) << "one picture per coin";
  std::vector<int> shown;
  // The label is sampled before each step, so the first value is the one left by the frames Tap
  // ran; by then some coins must still be in flight, which is why it has to be below 50.
  for (int frame = 0; frame < 90; ++frame) {
    shown.push_back(std::stoi(popup->coinsText->text));
    Step();
  }
  EXPECT_TRUE(std::is_sorted(shown.begin(), shown.end())) << "the label never goes down";
  EXPECT_LT(shown.front(), 50);
  EXPECT_GT(std::set<int>(shown.begin(), shown.end()).size(), 5u) << "it counts up, not jumps";
  EXPECT_EQ(popup->coinsText->text, "50 <sprite=0>");
  EXPECT_FALSE(flight->InFlight());
  EXPECT_EQ(popup->gemsText->text, "0 <sprite=1>");
  Tap(popup->closeButton);
  EXPECT_FALSE(Shown());
}

// What a claim pays and where the cycle goes next, from what the profile holds.
struct ClaimCase {
  const char* name;
  int storedDay;         // 0: the key is absent
  const char* lastText;  // nullptr: absent
  const char* lastIso;   // nullptr: absent
  bool opens;
  Wallet paid;
  int nextDay;
};
void PrintTo(const ClaimCase& c, std::ostream* os) {
  *os << c.name;
}

// GoogleTest needs one fixture class for a whole suite, so the parameterised cases get a class of
// their own.
class DailyRewardClaims : public DailyRewardFixture,
                          public ::testing::WithParamInterface<ClaimCase> {};

TEST_P(DailyRewardClaims, PaysTheStoredStepOnceAndMovesTheCycleOn) {
  const ClaimCase& c = GetParam();
  network.fake.loaded = false;
  // Absent keys are left unwritten instead of being stored as 0 or as empty text, so the popup
  // meets a profile that really lacks them.
  if (c.storedDay != 0) Prefs::SetInt(keys::kRewardDayNumber, c.storedDay);
  if (c.lastText) Prefs::SetString(keys::kLastRewardDate, c.lastText);
  if (c.lastIso) Prefs::SetString(keys::kLastRewardDateIso, c.lastIso);
  // Starting from 10 coins shows that a claim adds to the purse and does not overwrite it:
  // "Yesterday" ends at 10 + 75 = 85.
  Prefs::SetInt(keys::kMoney, 10);
  Open();
  ASSERT_EQ(Shown(), c.opens);
  if (!c.opens) {
    EXPECT_EQ(Popup(), nullptr) << "a popup that does not open is gone until the next load";
    return;
  }
  Tap(Popup()->claimButton_NoAds);
  EXPECT_EQ(Stored(), (Wallet{10 + c.paid.coins, c.paid.gems}));
  EXPECT_EQ(Prefs::GetInt(keys::kRewardDayNumber, 0), c.nextDay);
  EXPECT_EQ(Prefs::GetString(keys::kLastRewardDateIso), "2026-12-24");
  EXPECT_EQ(Prefs::GetString(keys::kLastRewardDate), "12/24/2026");
}

// A stored date matters only by being today or not: a gap of days does not reset the cycle, and a
// date in the future is offered the reward too. Step 4 pays tile 3, 5 gems, and leaves 5; step 7
// pays 15 gems and wraps to 1. Step 9 is taken as 7 and step -4 as 1, so they leave 1 and 2. The
// case names become test names, so they must be unique and free of spaces.
INSTANTIATE_TEST_SUITE_P(
    Days, DailyRewardClaims,
    ::testing::Values(
        ClaimCase{"Yesterday", 2, "12/23/2026", "2026-12-23", true, {75, 0}, 3},
        ClaimCase{"GemDay", 4, "12/23/2026", "2026-12-23", true, {0, 5}, 5},
        ClaimCase{"LastDayWrapsToOne", 7, "12/23/2026", "2026-12-23", true, {0, 15}, 1},
        ClaimCase{"AGapOfDaysPaysTheNextStep", 3, "12/2/2026", "2026-12-02", true, {100, 0}, 4},
        ClaimCase{"ADateAfterTodayDiffersToo", 2, "1/3/2027", "2027-01-03", true, {75, 0}, 3},
        ClaimCase{"AlreadyClaimedToday", 2, "12/24/2026", "2026-12-24", false, {}, 2},
        // An older profile with the locale's text alone.
        ClaimCase{"TextAloneSaysToday", 2, "12/24/2026", nullptr, false, {}, 2},
        ClaimCase{"TextAloneSaysYesterday", 2, "12/23/2026", nullptr, true, {75, 0}, 3},
        // The text of another locale, or garbage: the locale-free date decides, else the
        // reward is offered.
        ClaimCase{"TextOfAnotherLocaleButTodayAsIso", 2, "24.12.2026", "2026-12-24", false, {}, 2},
        ClaimCase{"TextOfAnotherLocaleAlone", 2, "23.12.2026", nullptr, true, {75, 0}, 3},
        ClaimCase{"GarbageEverywhere", 2, "yesterday-ish", "\x01zz", true, {75, 0}, 3},
        // A step beyond a cycle that was shortened pays its last day; one below 1 pays day 1.
        ClaimCase{"StepBeyondTheCycle", 9, nullptr, nullptr, true, {0, 15}, 1},
        ClaimCase{"StepBelowOne", -4, nullptr, nullptr, true, {50, 0}, 2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(DailyReward_, AStepStoredAsTextReadsAsDayOne) {
  network.fake.loaded = false;
  Prefs::SetString(keys::kRewardDayNumber, "seven");
  Open();
  ASSERT_TRUE(Shown());
  EXPECT_EQ(FramedDay(), 0);
  Tap(Popup()->claimButton_NoAds);
  EXPECT_EQ(Stored(), (Wallet{50, 0}));
  // The claim replaces the unreadable text with a proper number, so the cycle goes on normally
  // from here.
  EXPECT_EQ(Prefs::GetInt(keys::kRewardDayNumber, 0), 2);
}

TEST_F(DailyReward_, AnUnreadableDateIsLoggedOnceAndTheRewardOffered) {
  // The capture has to exist before Open, which is when the warning is written. Open runs two
  // frames, so a count of one also shows that the date is not reported again each frame.
  LogCapture log;
  Prefs::SetString(keys::kLastRewardDate, "2026年12月24日");
  Open();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(log.Matching(LogLevel::Warning, {"Daily reward", "cannot be read"}).size(), 1u);
}

TEST_F(DailyReward_, AVideoWatchedToTheEndPaysTwiceTheDay) {
  Open();
  DailyRewardSystem* popup = Popup();
  ASSERT_TRUE(Shown());
  EXPECT_TRUE(Visible(popup->claimButton));
  EXPECT_FALSE(Visible(popup->claimButton_NoAds));
  Tap(popup->claimDoubleButton);
  ASSERT_TRUE(network.fake.onScreen);
  EXPECT_EQ(Stored(), (Wallet{})) << "nothing before the video ends";
  // Passing true reports the video as watched to its end. The payment is checked two frames later:
  // 2 * 50 = 100 coins, while the cycle still moves on by a single day.
  network.fake.Close(true);
  Step(2);
  EXPECT_EQ(Stored(), (Wallet{100, 0}));
  // 100 pictures fly, of which ten can be seen.
  const auto& items = popup->currencyExchangeAnimaton->currencyItemList;
  ASSERT_EQ(items.size(), 100u);
  int visible = 0;
  for (const auto& item : items) {
    if (item.object->GetComponent<Image>()->Enabled()) ++visible;
  }
  EXPECT_EQ(visible, 10);
  EXPECT_EQ(Prefs::GetInt(keys::kRewardDayNumber, 0), 2);
  EXPECT_FALSE(Visible(popup->claimButton));
  EXPECT_FALSE(Visible(popup->claimDoubleButton));
  EXPECT_TRUE(Visible(popup->closeButton));
}

TEST_F(DailyReward_, AVideoClosedEarlyPaysNothingAndTheClaimsStayOffered) {
  Open();
  DailyRewardSystem* popup = Popup();
  ASSERT_TRUE(Shown());
  Tap(popup->claimDoubleButton);
  ASSERT_TRUE(network.fake.onScreen);
  network.fake.Close(false);
  Step(2);
  EXPECT_EQ(Stored(), (Wallet{}));
  // No date is written for an abandoned video, so the day still counts as unclaimed and the plain
  // claim below can pay its 50.
  EXPECT_FALSE(Prefs::HasKey(keys::kLastRewardDate));
  EXPECT_TRUE(Visible(popup->claimButton));
  EXPECT_TRUE(Visible(popup->claimDoubleButton));
  EXPECT_FALSE(Visible(popup->closeButton));
  Tap(popup->claimButton);
  EXPECT_EQ(Stored(), (Wallet{50, 0}));
}

TEST_F(DailyReward_, TheVideoClaimAppearsOnceTheNetworkHasAVideo) {
  network.fake.loaded = false;
  Open();
  DailyRewardSystem* popup = Popup();
  ASSERT_TRUE(Shown());
  EXPECT_TRUE(Visible(popup->claimButton_NoAds));
  // The network changes while the popup is already open; one frame must be enough to swap the
  // single claim for the pair of buttons.
  network.fake.loaded = true;
  Step();
  EXPECT_TRUE(Visible(popup->claimButton));
  EXPECT_TRUE(Visible(popup->claimDoubleButton));
  EXPECT_FALSE(Visible(popup->claimButton_NoAds));
}

TEST_F(DailyReward_, ADayOfAnotherItemPaysCoins) {
  network.fake.loaded = false;
  // LoadGame and Step are called separately here, where Open would do both, so that the tile can
  // be changed before the popup's first frame. The amount stays 50; an item name the popup does
  // not know falls back to coins.
  LoadGame();
  Popup()->dailyRewards[0].itemName = "Stardust";
  Step(2);
  Tap(Popup()->claimButton_NoAds);
  EXPECT_EQ(Stored(), (Wallet{50, 0}));
}

TEST_F(DailyReward_, TapsOnBothClaimsInOneFramePayOnce) {
  Open();
  DailyRewardSystem* popup = Popup();
  // The methods are called directly because Tap runs frames of its own, which would spread the
  // claims over several. The first call wins: 50 coins, not the 100 of the double claim or a sum
  // of them, and the day advances once.
  popup->Claim();
  popup->ClaimDouble();
  popup->Claim();
  Step(2);
  EXPECT_EQ(Stored(), (Wallet{50, 0}));
  EXPECT_EQ(Prefs::GetInt(keys::kRewardDayNumber, 0), 2);
  network.fake.loaded = true;
  popup->WatchAd();  // a video that ends after the claim pays nothing more
  // The popup may refuse to show the video or show it; either is accepted as long as the purse
  // stays at 50.
  if (network.fake.onScreen) network.fake.Close(true);
  Step(2);
  EXPECT_EQ(Stored(), (Wallet{50, 0}));
}

TEST_F(DailyReward_, AClaimedDayNeverOpensAgainThatDayButTheNextDayGoesOn) {
  network.fake.loaded = false;
  Open();
  Tap(Popup()->claimButton_NoAds);
  // Open loads the scene anew on the same profile, so what keeps the popup away is the date the
  // claim stored.
  Open();  // "Retry", or the game started again on the same day
  EXPECT_FALSE(Shown());
  EXPECT_EQ(Popup(), nullptr);
  EXPECT_EQ(Stored(), (Wallet{50, 0}));

  DesktopCalendar tomorrow{CalendarDate{2026, 12, 25}, kUsDates};
  Calendar::Install(&tomorrow);
  Open();
  ASSERT_TRUE(Shown());
  // Step 2 is stored, so the frame sits on index 1, and the tile before it carries the claimed
  // mark.
  EXPECT_EQ(FramedDay(), 1);
  EXPECT_TRUE(Popup()->dailyRewards[0].itemUI->claimedMark->ActiveSelf());
  EXPECT_FALSE(Popup()->dailyRewards[1].itemUI->claimedMark->ActiveSelf());
  // The calendar is installed by pointer and tomorrow is a local, so the fixture's own is put back
  // before tomorrow goes out of scope.
  Calendar::Install(&calendar);
}

// Every way of not having passed all three tutorials: missing, 0, or a value other than 1.
TEST_F(DailyReward_, OpensOnlyWhenEveryTutorialFlagIsExactlyOne) {
  for (auto key :
       {keys::kTutorialPassedGameplay, keys::kTutorialPassedPowerups, keys::kTutorialPassedShop}) {
    for (int value : {-1, 0, 2}) {
      SCOPED_TRACE(std::string(key) + " = " + std::to_string(value));
      // All three flags are set again on each round, so that the one under test is the only one
      // that is wrong.
      PassTutorials();
      Prefs::SetInt(key, value);
      Open();
      EXPECT_FALSE(Shown());
      EXPECT_EQ(Popup(), nullptr);
    }
    PassTutorials();
    Prefs::DeleteKey(key);
    Open();
    EXPECT_FALSE(Shown()) << key << " missing";
  }
  // The same profile with every flag at 1 does open, which shows that the flags alone kept the
  // popup away in the rounds above.
  PassTutorials();
  Open();
  EXPECT_TRUE(Shown());
  EXPECT_EQ(Stored(), (Wallet{})) << "opening pays nothing";
}

TEST_F(DailyReward_, NoCalendarNoPopup) {
  // Without a calendar there is no today to compare the stored date with, so even a fresh profile
  // gets no popup.
  Calendar::Install(nullptr);
  Open();
  EXPECT_FALSE(Shown());
  Calendar::Install(&calendar);
}

TEST_F(DailyReward_, ThePopupTakesTheTapsMeantForTheMenuBehindIt) {
  network.fake.loaded = false;
  Open();
  ASSERT_TRUE(Shown());
  GameObject* area = engine->scene().Find("TapToStartArea");
  Rect r = area->GetComponent<RectTransform>()->ScreenRect();
  Vec2 screen = engine->camera.screenSize;
  // The driver takes positions as fractions of the screen, so the point 20 px inside the area's
  // corner is divided by the screen size.
  Vec2 corner{(r.x + 20) / screen.x, (r.y + 20) / screen.y};
  driver->Press(driver->Frame(), corner);
  driver->Release(driver->Frame() + 1, corner);
  Step(3);
  // Had the tap reached the area behind the popup, the run would have left the menu state.
  EXPECT_EQ(RunStateName(*engine), "menu");
}

}  // namespace
}  // namespace sv::testing
