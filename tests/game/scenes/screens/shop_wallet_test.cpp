#include "game/scenes/screens/shop_wallet.h"

#include <gtest/gtest.h>

#include "engine/store/prefs.h"
#include "engine/ui/inline_sprite_sheet.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "game/presentation/currency_exchange_animation.h"
#include "game/storefront/shop_money_indicator.h"
#include "tests/game/game_scene_fixture.h"

namespace sv {
namespace {

// The wallet of the real shop scene, built headless.
class ShopWalletTest : public testing::GameSceneFixture {
 protected:
  void LoadShop() {
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kCustomiseShip));
    Step();
    wallet = engine->scene().FindObjectOfType<ShopMoneyIndicator>();
    ASSERT_NE(wallet, nullptr);
    flight = wallet->currencyFlight.Get();
    ASSERT_NE(flight, nullptr);
  }
  Text& Coins() const { return *wallet->coinsAmountText; }
  Text& Gems() const { return *wallet->gemsAmountText; }
  Text& Rank() const { return *wallet->rankText; }

  ShopMoneyIndicator* wallet = nullptr;
  CurrencyExchangeAnimation* flight = nullptr;
};

TEST_F(ShopWalletTest, AFreshProfileShowsZeroesAndTheFirstRank) {
  LoadShop();
  EXPECT_EQ(Coins().text, "0 <sprite=0>");
  EXPECT_EQ(Gems().text, "0 <sprite=1>");
  EXPECT_EQ(Rank().text, "Rank 0 <sprite=0>");
}

// Every label finds its glyphs: the coin and gem beside the amounts, the rank's own badge.
TEST_F(ShopWalletTest, LabelsShowTheStoredWalletWithTheirGlyphs) {
  Prefs::SetInt("Money", 1250);
  Prefs::SetInt("Gems", 42);
  Prefs::SetInt("Rank", 12);
  LoadShop();
  EXPECT_EQ(Coins().text, "1250 <sprite=0>");
  EXPECT_EQ(Gems().text, "42 <sprite=1>");
  EXPECT_EQ(Rank().text, "Rank 12 <sprite=12>");
  for (Text* label : {&Coins(), &Gems(), &Rank()}) {
    EXPECT_TRUE(label->Layout().missingSprites.empty()) << label->text;
  }
  EXPECT_EQ(Coins().Sheet().Find(0), content->sprites->Find("coin_icon", "test"));
  EXPECT_EQ(Gems().Sheet().Find(1), content->sprites->Find("gem_icon", "test"));
  EXPECT_EQ(Rank().Sheet().Find(12), content->sprites->Find(content->ranks.ranks[11].icon, "test"));

  Prefs::SetInt("Gems", 40);  // read every frame
  Step();
  EXPECT_EQ(Gems().text, "40 <sprite=1>");
}

// The wallet sits in the header band at the right, and the pictures fly above every screen of
// the shop but the scene fade.
TEST_F(ShopWalletTest, WalletInTheHeaderAndPicturesAboveTheShop) {
  LoadShop();
  Screen* own = flight->gameObject().transform.Parent()->GetComponent<Screen>();
  ASSERT_NE(own, nullptr);
  for (Screen* screen : Screen::ShownIn(*engine)) {
    if (screen != own && screen->sortOrder < 900) {
      EXPECT_LT(screen->sortOrder, own->sortOrder);
    }
  }
  float scale = own->ScaleFactor();
  Vec2 window = own->TargetSize();
  for (Text* label : {&Coins(), &Gems(), &Rank()}) {
    Rect box = label->GetComponent<RectTransform>()->ScreenRect();
    EXPECT_GT(box.x, window.x / 2) << label->text;
    EXPECT_LE(box.x + box.w, window.x) << label->text;
    EXPECT_GE(box.y, window.y - 170 * scale) << label->text;
  }
}

// Leaving the shop mid-flight loses nothing: the payment was stored before anything flew, and
// the next visit shows it all.
TEST_F(ShopWalletTest, LeavingMidFlightKeepsThePayment) {
  Prefs::SetInt("Money", 10);
  LoadShop();
  PayCurrency(CurrencyType::COIN, 30);
  flight->AddCurrency(CurrencyType::COIN, 30, Coins().GetComponent<RectTransform>(), 0);
  Step(3);
  EXPECT_TRUE(flight->InFlight());
  EXPECT_LT(flight->ShownBalance(CurrencyType::COIN), 40);

  ASSERT_TRUE(engine->LoadSceneNow(scenes::kGame));
  Step();
  EXPECT_EQ(Prefs::GetInt("Money", 0), 40);
  LoadShop();
  EXPECT_EQ(Coins().text, "40 <sprite=0>");
}

}  // namespace
}  // namespace sv
