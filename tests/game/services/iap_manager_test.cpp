/*
 * Runs the purchase manager against a fake store and a profile whose credits can be made to fail.
 * Creating the manager and stepping once sends the product request; starting the store then
 * completes initialisation, after which deliveries turn into gems. A delivery is answered with
 * Complete when it is settled and Pending when the store has to offer it again. Most outcomes are
 * read from log lines, the Gems setting and the credit event.
 */
#include "game/services/iap_manager.h"

#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "platform/headless/fixed_step_driver.h"
#include "tests/game/temp_profile.h"
#include "tests/support/fake_store.h"
#include "tests/support/flaky_credits.h"
#include "tests/support/log_capture.h"

namespace sv::testing {
namespace {

// The ids a manager requests when no others are set, in the order small, medium, large.
constexpr const char* k25 = "com.orlune.starvane.gems25";
constexpr const char* k50 = "com.orlune.starvane.gems50";
constexpr const char* k100 = "com.orlune.starvane.gems100";

class IAPManagerTest : public ::testing::Test {
 protected:
  void SetUp() override {
    Prefs::Install(&flaky);
    store.products = {FakeStore::Pack(k25, "$0.99"), FakeStore::Pack(k50, "$1.79"),
                      FakeStore::Pack(k100, "$2.99")};
  }
  // The driver holds a reference to the engine, so it goes first. Both are gone before the store,
  // log and profile members that the manager may still use.
  void TearDown() override {
    driver.reset();
    engine.reset();
  }
  IAPManager* MakeManager() {
    auto* manager = engine->scene().Create("IAPManager")->AddComponent<IAPManager>();
    // The step lets the manager start up and request its products. Ids set after it would come too
    // late for that request.
    driver->Step();
    return manager;
  }
  IAPManager* StartedManager() {
    IAPManager* manager = MakeManager();
    store.Start();
    // Drops the start-up messages, so later log checks see only what the test itself causes.
    log.Clear();
    return manager;
  }
  // Matches a whole line, not a part of it, so the expected texts must agree to the letter,
  // including their odd spellings.
  bool Logged(const std::string& line) const {
    for (const LogCapture::Line& l : log.Lines()) {
      if (l.text == line) return true;
    }
    return false;
  }

  TempProfile profile;
  // Wraps the profile's own store, so it has to be declared after the profile.
  FlakyCredits flaky{profile.Store()};
  ScopedFakeStore scoped;
  FakeStore& store = scoped.fake;
  LogCapture log;
  std::unique_ptr<Engine> engine = std::make_unique<Engine>();
  std::unique_ptr<FixedStepDriver> driver = std::make_unique<FixedStepDriver>(*engine);
};

TEST_F(IAPManagerTest, AsksForTheThreePacksOnceAndTakesTheirPricesWhenTheStoreIsUp) {
  IAPManager* manager = MakeManager();
  EXPECT_EQ(store.requested, (std::vector<std::string>{k25, k50, k100}));
  EXPECT_FALSE(manager->IsInitialised());
  EXPECT_EQ(manager->gemsPrice_25, "");

  // Three packs were requested but the store now lists two. Initialisation still succeeds, and the
  // missing pack's price stays empty.
  store.products.pop_back();  // the store does not sell the big pack
  store.Start();
  EXPECT_TRUE(Logged("OnInitialized: PASS"));
  EXPECT_TRUE(manager->IsInitialised());
  EXPECT_EQ(manager->gemsPrice_25, "$0.99");
  EXPECT_EQ(manager->gemsPrice_50, "$1.79");
  EXPECT_EQ(manager->gemsPrice_100, "");

  // The scene loaded again: the newcomer goes and nothing starts twice.
  Ref<GameObject> second = engine->scene().Create("IAPManager");
  // The duplicate must remove itself without touching the first manager: the instance is unchanged
  // and the store has still been initialised once.
  second->AddComponent<IAPManager>();
  driver->Step();
  EXPECT_FALSE(second.Alive());
  EXPECT_EQ(IAPManager::Instance(), manager);
  EXPECT_TRUE(IAPManager::Instance()->IsInitialised());
  EXPECT_EQ(store.initializeCalls, 1);
}

TEST_F(IAPManagerTest, ProductIdsFromSettingsReplaceTheDefaults) {
  auto* manager = engine->scene().Create("IAPManager")->AddComponent<IAPManager>();
  manager->SetProductIds("a.small", "a.medium", "a.large");
  driver->Step();
  EXPECT_EQ(store.requested, (std::vector<std::string>{"a.small", "a.medium", "a.large"}));
  store.Start();
  // Gems follow the slot an id was set in, not its text: the second id pays 50.
  EXPECT_EQ(store.Deliver("a.medium", "t1"), PurchaseProcessingResult::Complete);
  EXPECT_EQ(Prefs::GetInt("Gems"), 50);
}

TEST_F(IAPManagerTest, RefusedPurchasesLogWhyAndStartNothing) {
  IAPManager* manager = MakeManager();
  manager->BuyGems25();
  EXPECT_TRUE(Logged("BuyProductID FAIL. Not initialised."));

  // The 25 pack is listed but marked unavailable and the 100 pack is left out, which gives the two
  // different causes behind the same refusal.
  store.products = {FakeStore::Pack(k25, "$0.99", false), FakeStore::Pack(k50, "$1.79")};
  store.Start();
  for (auto buy : {&IAPManager::BuyGems25, &IAPManager::BuyGems100}) {  // unavailable, unlisted
    // Without clearing, the message from the first refusal would also satisfy the check for the
    // second.
    log.Clear();
    (manager->*buy)();
    EXPECT_TRUE(
        Logged("BuyProductID: FAIL. Not purchasing product, either is not found or is "
               "not available for purchase"));
  }
  EXPECT_TRUE(store.initiated.empty());
  EXPECT_FALSE(Prefs::HasKey("Gems"));

  manager->BuyGems50();
  EXPECT_TRUE(Logged(std::string("Purchasing product asychronously: '") + k50 + "'"));
  EXPECT_EQ(store.initiated, (std::vector<std::string>{k50}));
}

// A delivery is recognised by its token. For the 25 pack, the first "token-" delivery takes Gems
// from absent to 25; the second with the same token is answered Complete as well, but leaves 25
// and fires no further event.
TEST_F(IAPManagerTest, EachPackIsCreditedOnceHoweverOftenItIsDelivered) {
  struct Case {
    const char* id;
    int gems;
  };
  IAPManager* manager = StartedManager();
  std::vector<int> credited;
  manager->onGemsCredited.AddListener([&](int gems) { credited.push_back(gems); });
  for (Case c : {Case{k25, 25}, Case{k50, 50}, Case{k100, 100}}) {
    SCOPED_TRACE(c.id);
    Prefs::DeleteKey("Gems");
    credited.clear();
    std::string token = std::string("token-") + c.id;
    EXPECT_EQ(store.Deliver(c.id, token), PurchaseProcessingResult::Complete);
    EXPECT_TRUE(Logged("Give the player " + std::to_string(c.gems) + " gems"));
    EXPECT_EQ(Prefs::GetInt("Gems"), c.gems) << "\"Gems\" was absent";
    EXPECT_EQ(store.Deliver(c.id, token), PurchaseProcessingResult::Complete);
    EXPECT_EQ(Prefs::GetInt("Gems"), c.gems) << "delivered again, paid once";
    EXPECT_EQ(credited, std::vector<int>{c.gems});
  }
}

TEST_F(IAPManagerTest, AnUnknownProductAddsNothingAndIsStillCompleted) {
  IAPManager* manager = StartedManager();
  int hooks = 0;
  manager->onGemsCredited.AddListener([&](int) { ++hooks; });
  // Both ids are near misses, one with an extra letter and one in capitals, so matching has to be
  // exact and case-sensitive. Answering Complete keeps the store from offering an unusable
  // purchase for ever.
  EXPECT_EQ(store.Deliver("com.orlune.starvane.gems25x", "t"), PurchaseProcessingResult::Complete);
  EXPECT_EQ(store.Deliver("COM.ORLUNE.STARVANE.GEMS25", "u"), PurchaseProcessingResult::Complete);
  EXPECT_TRUE(Logged("Purchase failed"));
  EXPECT_FALSE(Prefs::HasKey("Gems"));
  EXPECT_EQ(hooks, 0);
}

TEST_F(IAPManagerTest, APurchaseTheProfileCannotKeepStaysPendingUntilItCan) {
  Prefs::SetInt("Gems", 7);
  IAPManager* manager = StartedManager();
  int hooks = 0;
  manager->onGemsCredited.AddListener([&](int) { ++hooks; });
  // A failed credit must leave no trace: Gems stays at 7, no event fires, and the token is not
  // used up. The same token can then pay once saving works, giving 7 + 100 = 107.
  flaky.failCredits = true;
  EXPECT_EQ(store.Deliver(k100, "t"), PurchaseProcessingResult::Pending);
  EXPECT_EQ(Prefs::GetInt("Gems"), 7);
  EXPECT_EQ(hooks, 0);
  flaky.failCredits = false;
  EXPECT_EQ(store.Deliver(k100, "t"), PurchaseProcessingResult::Complete);
  EXPECT_EQ(Prefs::GetInt("Gems"), 107);
  EXPECT_EQ(hooks, 1);
  // Without a token a repeated delivery could not be told from a new one, so nothing is paid and
  // the purchase stays open.
  EXPECT_EQ(store.Deliver(k100, ""), PurchaseProcessingResult::Pending) << "no token, no credit";
  EXPECT_EQ(Prefs::GetInt("Gems"), 107);
}

TEST_F(IAPManagerTest, FailuresOnlyLog) {
  IAPManager* manager = StartedManager();
  Prefs::SetInt("Gems", 3);
  manager->OnPurchaseFailed(FakeStore::Pack(k25, "$0.99"), PurchaseFailureReason::UserCancelled);
  // The logged id is the product's id with ".store" added, not the plain id that was used to build
  // the pack.
  EXPECT_TRUE(Logged(std::string("OnPurchaseFailed: FAIL. Product: '") + k25 +
                     ".store', PurchaseFailureReason: UserCancelled"));
  manager->OnInitializeFailed(InitializationFailureReason::NoProductsAvailable);
  EXPECT_TRUE(Logged("OnInitalizeFailed InitializationFailureReason: NoProductsAvailable"));
  EXPECT_EQ(Prefs::GetInt("Gems"), 3);
}

// Walks one manager through three states: store not started, started on another platform, and
// started on an Apple one. The log is never cleared, which works because the expected messages all
// differ.
TEST_F(IAPManagerTest, RestoringIsForApplePlatformsOnly) {
  IAPManager* manager = MakeManager();
  manager->RestorePurchases();
  EXPECT_TRUE(Logged("RestorePurchases FAIL. Not intialised."));
  store.Start();
  manager->RestorePurchases();
  EXPECT_TRUE(
      Logged("RestorePurchases FAIL. Not supported on this platform. Current = "
             "TestPlatform"));
  store.apple = true;
  manager->RestorePurchases();
  EXPECT_TRUE(Logged("RestorePurchases started ..."));
  EXPECT_TRUE(
      Logged("RestorePurchases continuing: True. If no further messages, no purchases "
             "available to restore."));
}

}  // namespace
}  // namespace sv::testing
