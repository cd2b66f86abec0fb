/*
 * Opens the shop's gem pack tab in the headless game scene over a fake store that the tests fill
 * and start by hand. LoadShop brings the tab up as a player would and leaves it in a field, and
 * Price reads the captions back from it. The tests follow prices from the store to the captions,
 * and clicks from the pack buttons to the purchases the store is asked for.
 */
#include "game/scenes/screens/shop_gem_packs_tab.h"

#include <gtest/gtest.h>

#include "engine/ui/button.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/services/iap_manager.h"
#include "game/storefront/shop_manager.h"
#include "game/storefront/shop_menu.h"
#include "tests/game/game_scene_fixture.h"
#include "tests/support/fake_store.h"
#include "tests/support/log_capture.h"

namespace sv::testing {
namespace {

constexpr const char* k25 = "com.orlune.starvane.gems25";
constexpr const char* k50 = "com.orlune.starvane.gems50";

class GemPacksTabTest : public GameSceneFixture {
 protected:
  // ASSERT_* can only return from a void function, so the tab is handed over through the field and
  // not as a result.
  void LoadShop() {
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kCustomiseShip));
    Step();
    // The shop opens on the powerup cards; the player opens the gem packs.
    ShopMenu* menu = engine->scene().Find("ShopCanvas")->GetComponent<ShopMenu>();
    ASSERT_NE(menu, nullptr);
    Screen* screen = menu->ShopTabCanvas.Get();
    ASSERT_NE(screen, nullptr);
    tab = &screen->gameObject();
    EXPECT_EQ(tab->name, "ShopTabCanvas");
    menu->Button_ShopTab();
    Step();
    ASSERT_TRUE(tab->ActiveInHierarchy());
  }
  std::string Price(const char* pack) const {
    GameObject* caption = tab->FindChild(std::string("GemPacks/") + pack + "/PriceButton/Caption");
    return caption ? caption->GetComponent<Text>()->text : "<none>";
  }

  ScopedFakeStore scoped;  // outlives the scene, whose manager lets go of it
  FakeStore& store = scoped.fake;
  GameObject* tab = nullptr;
};

TEST_F(GemPacksTabTest, PricesWaitForTheStoreThenShowOnce) {
  LogCapture log;
  LoadShop();
  EXPECT_EQ(tab->GetComponent<Screen>()->sortOrder, 11);
  Step(30);
  for (const char* pack : {"Pack25", "Pack50", "Pack100"}) EXPECT_EQ(Price(pack), "...") << pack;
  EXPECT_FALSE(tab->GetComponent<ShopManager>()->costTextFound);

  // The store sells the small packs only: the big one keeps its placeholder.
  store.products = {FakeStore::Pack(k25, "0,99 €"), FakeStore::Pack(k50, "1,79 €")};
  store.Start();
  Step();
  EXPECT_EQ(Price("Pack25"), "0,99 €");
  EXPECT_EQ(Price("Pack50"), "1,79 €");
  EXPECT_EQ(Price("Pack100"), "...");
  EXPECT_TRUE(tab->GetComponent<ShopManager>()->costTextFound);
  EXPECT_EQ(log.Matching(LogLevel::Info, {"25 Gems Price = 0,99 €"}).size(), 1u);
  // The pass logs a line for the big pack too, although its caption keeps the placeholder.
  EXPECT_EQ(log.Matching(LogLevel::Info, {"100 Gems Price = "}).size(), 1u);

  // One pass per visit.
  IAPManager::Instance()->gemsPrice_25 = "changed";
  // The pass is over by now, so the changed field must reach neither the captions nor the log.
  Step(5);
  EXPECT_EQ(Price("Pack25"), "0,99 €");
  EXPECT_EQ(log.Matching(LogLevel::Info, {"25 Gems Price = "}).size(), 1u);
}

TEST_F(GemPacksTabTest, EachPackButtonBuysItsPack) {
  LoadShop();
  store.products = {FakeStore::Pack(k25, "$0.99"), FakeStore::Pack(k50, "$1.79"),
                    FakeStore::Pack("com.orlune.starvane.gems100", "$2.99")};
  store.Start();
  Step();
  // The click order differs from the order of the products, so the final list shows that each
  // button names its own pack.
  for (const char* pack : {"Pack50", "Pack100", "Pack25"}) {
    tab->FindChild(std::string("GemPacks/") + pack + "/PriceButton")
        ->GetComponent<Button>()
        ->Click();
  }
  EXPECT_EQ(store.initiated, (std::vector<std::string>{k50, "com.orlune.starvane.gems100", k25}));
}

}  // namespace
}  // namespace sv::testing
