/*
 * Runs the game's purchase manager against the desktop store on real files and follows purchases
 * from the sheet through the ledger to the gem balance. A purchase is first recorded as paid, then
 * delivered and credited over the next frames, and only then marked completed. The tests stop that
 * path at different points, restart on the same folder and check that each paid pack is credited
 * once. Others cover refusals, a damaged ledger and a catalogue without the expected packs.
 */
#include "platform/desktop/desktop_store.h"

#include <gtest/gtest.h>

#include "engine/ui/text.h"
#include "tests/platform/desktop/store_world.h"
#include "tests/platform/sqlite/profile_test_support.h"

namespace sv::testing {
namespace {

constexpr const char* k25 = "com.orlune.starvane.gems25";
constexpr const char* k50 = "com.orlune.starvane.gems50";

class DesktopStoreTest : public ::testing::Test {
 protected:
  std::string Folder() const { return dir.Path().string(); }
  std::string LedgerPath() const { return dir.File("profile_store.db"); }
  // Matches part of a line, and looks through everything captured so far in the test, so a line
  // from an earlier step matches too.
  bool Logged(const std::string& line) const {
    for (const LogCapture::Line& l : log.Lines()) {
      if (l.text.find(line) != std::string::npos) return true;
    }
    return false;
  }
  // Opens the ledger file afresh, to see what is on disk rather than what a running store holds.
  // If it can't be opened, the test is marked as failed and the caller gets an empty list.
  std::vector<StoreLedger::Entry> LedgerRows() const {
    std::string error;
    auto ledger = StoreLedger::Open(LedgerPath(), error);
    EXPECT_TRUE(ledger) << error;
    return ledger ? ledger->All() : std::vector<StoreLedger::Entry>{};
  }

  // A new fixture is made for each test, so no profile or ledger carries over between tests.
  // Worlds made within one test share this folder, which is how a restart is played.
  TempDir dir;
  LogCapture log;
};

TEST_F(DesktopStoreTest, StartsAShortWhileLaterFromTheFrameWithPricesForTheLocale) {
  StoreWorld world(Folder(), "de_DE");
  world.Step(20);  // a third of a second
  EXPECT_EQ(world.store->CurrentState(), DesktopStore::State::Starting);
  EXPECT_FALSE(world.manager->IsInitialised());
  // Thirty frames in all, half a second at sixty a second, by which time the start must have
  // finished.
  world.Step(10);
  EXPECT_TRUE(world.manager->IsInitialised());
  EXPECT_EQ(world.manager->gemsPrice_25, "0,99 €");
  EXPECT_EQ(world.manager->gemsPrice_50, "1,79 €");
  EXPECT_EQ(world.manager->gemsPrice_100, "2,99 €");
  const Product* pack = world.store->FindProduct(k50);
  ASSERT_NE(pack, nullptr);
  EXPECT_EQ(pack->localizedTitle, "50 Gems");
  EXPECT_TRUE(pack->availableToPurchase);
}

TEST_F(DesktopStoreTest, ThePaidPurchaseIsInTheLedgerBeforeTheGameHearsOfIt) {
  StoreWorld world(Folder());
  world.Start();
  world.manager->BuyGems25();
  world.Step();
  ASSERT_TRUE(world.Sheet());
  ASSERT_TRUE(world.Tap("BuyButton"));
  // Paid and committed, not yet delivered: the game has not credited it.
  std::vector<StoreLedger::Entry> rows = world.store->Ledger()->All();
  ASSERT_EQ(rows.size(), 1u);
  EXPECT_EQ(rows[0].productId, k25);
  EXPECT_EQ(rows[0].state, StoreLedger::State::Paid);
  EXPECT_EQ(rows[0].token.size(), 36u);
  EXPECT_EQ(world.Gems(), 0);
  // Delivery takes further frames after the tap. The credit and the Completed state are checked
  // together, since a completed row without gems would be a lost purchase.
  world.Step(2);
  EXPECT_EQ(world.Gems(), 25);
  EXPECT_EQ(world.store->Ledger()->All()[0].state, StoreLedger::State::Completed);
  EXPECT_EQ(world.Sheet(), nullptr);

  // Every purchase gets a token of its own.
  world.manager->BuyGems25();
  world.Step();
  world.Tap("BuyButton");
  world.Step(2);
  rows = world.store->Ledger()->All();
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[0].token, rows[1].token);
  EXPECT_EQ(world.Gems(), 50);
}

TEST_F(DesktopStoreTest, TheSheetShowsThePackAndCancellingPaysNothing) {
  StoreWorld world(Folder(), "en_GB");
  world.Start();
  world.manager->BuyGems50();
  world.Step();
  GameObject* sheet = world.Sheet();
  ASSERT_TRUE(sheet);
  EXPECT_EQ(sheet->FindChild("Panel/Title")->GetComponent<Text>()->text, "50 Gems");
  EXPECT_EQ(sheet->FindChild("Panel/Price")->GetComponent<Text>()->text, "£1.59");

  // A second purchase while the sheet is up is refused.
  world.manager->BuyGems25();
  world.Step();
  // The refusal names the second pack only. The sheet still belongs to the 50 pack, which the
  // cancel line further down confirms.
  EXPECT_TRUE(Logged(std::string("OnPurchaseFailed: FAIL. Product: '") + k25 +
                     "', PurchaseFailureReason: ExistingPurchasePending"));

  ASSERT_TRUE(world.Tap("CancelButton"));
  world.Step(2);
  EXPECT_TRUE(Logged(std::string("OnPurchaseFailed: FAIL. Product: '") + k50 +
                     "', PurchaseFailureReason: UserCancelled"));
  EXPECT_EQ(world.Sheet(), nullptr);
  EXPECT_TRUE(world.store->Ledger()->All().empty());
  // Checks for the key rather than a balance of zero, so that even a credit of nothing would be
  // noticed.
  EXPECT_FALSE(Prefs::HasKey("Gems"));
}

TEST_F(DesktopStoreTest, AnUnavailablePackIsNotSold) {
  StoreSettings catalogue = ShippedStore();
  catalogue.products[2].available = false;
  StoreWorld world(Folder(), "en_US", catalogue);
  world.Start();
  world.manager->BuyGems100();
  world.Step();
  EXPECT_EQ(world.Sheet(), nullptr);
  EXPECT_TRUE(Logged("BuyProductID: FAIL. Not purchasing product"));
  // Asked directly, the store refuses it too.
  world.store->InitiatePurchase(*world.store->FindProduct(catalogue.products[2].id));
  // This request goes round the manager, whose own check stopped the first attempt before it
  // reached the store.
  world.Step();
  EXPECT_TRUE(Logged("PurchaseFailureReason: ProductUnavailable"));
}

TEST_F(DesktopStoreTest, APurchaseLeftUncompletedIsDeliveredAgainAtTheNextStartAndPaidOnce) {
  {
    // The profile cannot keep the credit: the purchase stays paid, not completed.
    StoreWorld world(Folder());
    world.Start();
    // From here the profile refuses credits, so the tap pays but the manager can't finish the
    // purchase. The row has to stay uncompleted, as it is the only record that gems are still
    // owed.
    world.flaky.failCredits = true;
    world.manager->BuyGems50();
    world.Step();
    world.Tap("BuyButton");
    world.Step(2);
    EXPECT_EQ(world.Gems(), 0);
    EXPECT_EQ(world.store->Ledger()->Uncompleted().size(), 1u);
  }
  std::string credited;
  {
    // The game died after crediting a purchase and before the store heard of it.
    std::string error;
    auto ledger = StoreLedger::Open(LedgerPath(), error);
    ASSERT_TRUE(ledger) << error;
    credited = NewPurchaseToken();
    ASSERT_TRUE(ledger->RecordPaid(credited, k25));
    auto profile = SqliteProfileStore::Open(dir.File("profile.db"));
    // The profile is credited under the same token as the ledger row. At the next start the ledger
    // offers this purchase again and the profile has to recognise the token; a second credit would
    // give 100 gems instead of 75.
    ASSERT_EQ(profile->CreditOnce(credited, "Gems", 25), CreditResult::Credited);
  }
  // The first start adds the 50 gems still owed to the 25 already in the profile, which makes 75,
  // and completes both rows. The second start must find nothing to deliver and stay at 75.
  for (int start = 0; start < 2; ++start) {
    StoreWorld world(Folder());
    world.Start();
    EXPECT_EQ(world.Gems(), 75) << "start " << start;
    EXPECT_TRUE(world.store->Ledger()->Uncompleted().empty());
  }
  for (const StoreLedger::Entry& row : LedgerRows()) {
    EXPECT_EQ(row.state, StoreLedger::State::Completed);
  }
}

TEST_F(DesktopStoreTest, ADamagedLedgerLeavesPurchasesUnavailableAndTouchesNothing) {
  {
    auto profile = SqliteProfileStore::Open(dir.File("profile.db"));
    profile->SetInt("Gems", 40);
  }
  // The file begins like a SQLite database and goes on with filler, so it exists and can be read
  // but is no usable ledger.
  const std::string garbage(4096, '\x5a');
  WriteBytes(LedgerPath(), "SQLite format 3" + garbage);
  {
    StoreWorld world(Folder());
    world.Start();
    EXPECT_EQ(world.store->CurrentState(), DesktopStore::State::Failed);
    EXPECT_FALSE(world.manager->IsInitialised());
    EXPECT_TRUE(Logged("OnInitalizeFailed InitializationFailureReason: PurchasingUnavailable"));
    EXPECT_TRUE(Logged("the store's purchase ledger " + LedgerPath() + " cannot be used"));
    world.manager->BuyGems25();
    EXPECT_TRUE(Logged("BuyProductID FAIL. Not initialised."));
    EXPECT_EQ(world.Gems(), 40);
  }
  // The ledger must be the same byte for byte. Replacing it with a fresh one would wipe the record
  // of purchases already paid.
  EXPECT_EQ(ReadBytes(LedgerPath()), "SQLite format 3" + garbage);
  auto profile = SqliteProfileStore::Open(dir.File("profile.db"));
  EXPECT_TRUE(profile->Persistent());
  EXPECT_EQ(profile->GetInt("Gems", 0), 40);
}

TEST_F(DesktopStoreTest, AStoreThatSellsNoneOfThePacksSaysSo) {
  StoreSettings catalogue = ShippedStore();
  // With every id changed, none of the packs the manager asks for is in the catalogue, although
  // the store itself starts on a sound ledger.
  for (StoreProductSettings& p : catalogue.products) p.id += ".retired";
  StoreWorld world(Folder(), "en_US", catalogue);
  world.Start();
  EXPECT_TRUE(Logged("OnInitalizeFailed InitializationFailureReason: NoProductsAvailable"));
}

}  // namespace
}  // namespace sv::testing
