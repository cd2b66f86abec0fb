#include "game/presentation/currency_exchange_animation.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/frame/engine.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/store/prefs.h"
#include "engine/ui/canvas_group.h"
#include "engine/ui/image.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/screen.h"
#include "engine/ui/text.h"
#include "engine/ui/ui_element.h"
#include "game/storefront/shop_money_indicator.h"
#include "game/temp_profile.h"
#include "platform/headless/fixed_step_driver.h"
#include "support/recording_audio.h"

namespace sv {
namespace {

// A reward tile at the bottom left flying into two wallet labels at the top right, with the
// shop's wallet reading the profile through the flight.
class CurrencyFlightTest : public ::testing::Test {
 protected:
  CurrencyFlightTest() {
    audio.CreateManager(engine.scene());
    Scene& scene = engine.scene();
    coin = AddSprite("coin");
    gem = AddSprite("gem");
    GameObject* canvas = &scene.Create("Canvas")->AddComponent<Screen>()->gameObject();
    tile = Rect(ui::Element(scene, "Tile", canvas, {300, 200}, {200, 200}, {0, 0}));
    GameObject* labels = ui::Stretched(scene, "Labels", canvas);
    texts = labels->AddComponent<CanvasGroup>();
    coinLabel = Rect(ui::Element(scene, "Coins", labels, {-500, -80}, {300, 80}, {1, 1}));
    gemLabel = Rect(ui::Element(scene, "Gems", labels, {-150, -80}, {200, 80}, {1, 1}));
    flight = ui::Stretched(scene, "Flight", canvas)->AddComponent<CurrencyExchangeAnimation>();
    flight->coinText = coinLabel;
    flight->gemsText = gemLabel;
    flight->coinSprite = coin;
    flight->gemSprite = gem;
    flight->currencyTexts = texts;

    wallet = labels->AddComponent<ShopMoneyIndicator>();
    wallet->coinsAmountText = coinLabel->gameObject().AddComponent<Text>();
    wallet->gemsAmountText = gemLabel->gameObject().AddComponent<Text>();
    wallet->currencyFlight = flight;
  }

  static RectTransform* Rect(GameObject* o) { return o->GetComponent<RectTransform>(); }
  // The centre of an element on the screen, in pixels.
  static Vec2 Centre(const RectTransform& r) {
    sv::Rect box = r.ScreenRect();
    return {box.x + box.w / 2, box.y + box.h / 2};
  }
  const Sprite* AddSprite(const std::string& name) {
    Sprite s;
    s.name = name;
    s.size = {0.64f, 0.64f};
    s.pixelSize = {64, 64};
    return sprites.Add(s);
  }

  void Step(uint64_t frames = 1) { driver.Run(frames); }
  int Frames(float seconds) const {
    return static_cast<int>(seconds / FixedStepDriver::kFrameTime + 0.5f);
  }
  int Coins() const { return Prefs::GetInt("Money", 0); }
  std::string CoinsShown() const { return wallet->coinsAmountText->text; }
  int Visible() const {
    int n = 0;
    for (const auto& item : flight->currencyItemList) {
      Image* image = item.object->GetComponent<Image>();
      if (image->Enabled() && image->sprite) ++n;
    }
    return n;
  }
  // Steps until nothing flies (at most `seconds`), checking on every frame that the coin label
  // shows the stored balance less what is still flying, never going back nor past `paid`.
  void FlyOut(int paid, float seconds = 5) {
    int last = -1;
    for (int f = 0; f < Frames(seconds) && flight->InFlight(); ++f) {
      Step();
      int shown = flight->ShownBalance(CurrencyType::COIN);
      EXPECT_EQ(shown, Coins() - flight->Unarrived(CurrencyType::COIN));
      EXPECT_GE(shown, last);
      EXPECT_LE(shown, paid);
      last = shown;
    }
    EXPECT_FALSE(flight->InFlight());
  }

  testing::TempProfile profile;
  test::TestAudio audio;  // before the engine: the manager's channels go first
  SpriteCatalogue sprites;
  Engine engine;
  FixedStepDriver driver{engine};
  const Sprite* coin = nullptr;
  const Sprite* gem = nullptr;
  RectTransform* tile = nullptr;
  RectTransform* coinLabel = nullptr;
  RectTransform* gemLabel = nullptr;
  CanvasGroup* texts = nullptr;
  CurrencyExchangeAnimation* flight = nullptr;
  ShopMoneyIndicator* wallet = nullptr;
};

TEST_F(CurrencyFlightTest, PaidAtOnceAndCountedUpOnePictureAtATime) {
  Prefs::SetInt("Money", 100);
  Step();
  PayCurrency(CurrencyType::COIN, 25);
  flight->AddCurrency(CurrencyType::COIN, 25, tile, 0.5f);

  ASSERT_EQ(flight->currencyItemList.size(), 25u);
  EXPECT_EQ(Visible(), 10);
  for (size_t i = 0; i < 10; ++i) {
    EXPECT_EQ(flight->currencyItemList[i].object->GetComponent<Image>()->sprite, coin);
  }
  EXPECT_EQ(Coins(), 125);  // stored in full before anything lands
  EXPECT_EQ(audio.OneShots("UI_CoinsSpent"), 1);
  EXPECT_EQ(audio.OneShots("UI_GemsSpent"), 0);
  Step();
  EXPECT_EQ(CoinsShown().substr(0, 4), "100 ");

  FlyOut(125);
  EXPECT_EQ(Coins(), 125);
  Step();
  EXPECT_EQ(CoinsShown(), "125 <sprite=0>");
  EXPECT_EQ(audio.OneShots("UI_CoinsSpent"), 1);  // one sound for the whole flight
  EXPECT_TRUE(flight->gameObject().transform.Children().empty());
}

// Arrivals spread over the flight times: the label steps up on many frames, not on one.
TEST_F(CurrencyFlightTest, DefaultFlightTimesSpreadTheArrivals) {
  Step();
  PayCurrency(CurrencyType::COIN, 25);
  flight->AddCurrency(CurrencyType::COIN, 25, tile, 0);
  int steps = 0, last = flight->ShownBalance(CurrencyType::COIN);
  for (int f = 0; f < Frames(0.6f); ++f) {
    Step();
    if (flight->ShownBalance(CurrencyType::COIN) != last) ++steps;
    last = flight->ShownBalance(CurrencyType::COIN);
  }
  EXPECT_EQ(last, 25);
  EXPECT_GE(steps, 8);
}

TEST_F(CurrencyFlightTest, EqualFlightTimesLandTogetherOnTheLabel) {
  flight->minAnimDuration = flight->maxAnimDuration = 0.5f;
  flight->spread = 80;
  Step();
  flight->AddCurrency(CurrencyType::GEM, 6, tile, 0);
  float startX[6];
  for (int i = 0; i < 6; ++i) startX[i] = Centre(*Rect(flight->currencyItemList[i].object.Get())).x;
  EXPECT_NE(startX[0], startX[1]);  // spread sideways from over the tile
  // Within the spread of the tile, plus the first frame of the way (a thirtieth).
  for (float x : startX) EXPECT_NEAR(x, Centre(*tile).x, 80 + 1500 / 30);

  Step(Frames(0.5f) - 2);
  ASSERT_EQ(flight->currencyItemList.size(), 6u);
  // Where each picture was on the last frame before they landed, all on the same frame.
  Vec2 last[6];
  for (int f = 0; f < 4 && !flight->currencyItemList.empty(); ++f) {
    ASSERT_EQ(flight->currencyItemList.size(), 6u);
    for (int i = 0; i < 6; ++i) last[i] = Centre(*Rect(flight->currencyItemList[i].object.Get()));
    Step();
  }
  Vec2 target = Centre(*gemLabel);
  for (Vec2 at : last) {
    EXPECT_NEAR(at.x, target.x, 1);
    EXPECT_NEAR(at.y, target.y, 1);
  }
  EXPECT_TRUE(flight->currencyItemList.empty());
  EXPECT_EQ(flight->Unarrived(CurrencyType::GEM), 0);
}

struct FadeCase {
  const char* name;
  bool affectCurrencyTextAlpha;
  int amount;
};

class CurrencyFlightFadeTest : public CurrencyFlightTest,
                               public ::testing::WithParamInterface<FadeCase> {};

// With the fade on, the labels appear before the pictures leave and go two seconds after the
// last one lands; with it off they are never touched and the pictures leave at once.
TEST_P(CurrencyFlightFadeTest, LabelsFadeAroundTheFlightOnlyWhenAsked) {
  const FadeCase& c = GetParam();
  flight->affectCurrencyTextAlpha = c.affectCurrencyTextAlpha;
  flight->minAnimDuration = flight->maxAnimDuration = 0.25f;
  Step();
  float idle = c.affectCurrencyTextAlpha ? 0.0f : 1.0f;
  EXPECT_EQ(texts->alpha, idle);
  PayCurrency(CurrencyType::COIN, c.amount);
  flight->AddCurrency(CurrencyType::COIN, c.amount, tile, 0.5f);
  size_t atOnce = c.affectCurrencyTextAlpha ? 0u : static_cast<size_t>(c.amount);
  EXPECT_EQ(flight->currencyItemList.size(), atOnce);

  Step(Frames(0.25f));
  if (c.affectCurrencyTextAlpha) {
    EXPECT_NEAR(texts->alpha, 0.5f, 0.05f);
  }
  Step(Frames(0.25f) + 1);
  EXPECT_EQ(texts->alpha, 1.0f);
  // The last landing, after the fade-in when there is one.
  float landed = c.affectCurrencyTextAlpha && c.amount > 0 ? 0.25f : 0;
  Step(Frames(landed + 1.9f));
  EXPECT_EQ(texts->alpha, 1.0f);
  Step(Frames(0.7f));
  EXPECT_EQ(texts->alpha, idle);
  EXPECT_EQ(Coins(), c.amount);
  EXPECT_FALSE(flight->InFlight());
  EXPECT_EQ(audio.OneShots("UI_CoinsSpent"), c.amount > 0 ? 1 : 0);
}

INSTANTIATE_TEST_SUITE_P(Fades, CurrencyFlightFadeTest,
                         ::testing::Values(FadeCase{"FadeOn", true, 12},
                                           FadeCase{"FadeOff", false, 12},
                                           FadeCase{"NothingToShow", true, 0}),
                         [](const ::testing::TestParamInfo<FadeCase>& info) {
                           return std::string(info.param.name);
                         });

// A second payment shown while the first still flies: each flight flies its own pictures, both
// land, and the labels end on the stored totals.
TEST_F(CurrencyFlightTest, OverlappingFlightsBothLandOnThePaidTotal) {
  Step();
  PayCurrency(CurrencyType::COIN, 25);
  flight->AddCurrency(CurrencyType::COIN, 25, tile, 0);
  Step(5);
  PayCurrency(CurrencyType::COIN, 40);
  flight->AddCurrency(CurrencyType::COIN, 40, tile, 0);
  PayCurrency(CurrencyType::GEM, 7);
  flight->AddCurrency(CurrencyType::GEM, 7, tile, 0);
  EXPECT_EQ(flight->Unarrived(CurrencyType::GEM), 7);
  EXPECT_GE(Visible(), 17);  // the second flight shows ten of its own, the gems all seven

  FlyOut(65);
  EXPECT_EQ(Coins(), 65);
  EXPECT_EQ(flight->ShownBalance(CurrencyType::COIN), 65);
  EXPECT_EQ(flight->ShownBalance(CurrencyType::GEM), 7);
  EXPECT_EQ(audio.OneShots("UI_CoinsSpent"), 2);
  EXPECT_EQ(audio.OneShots("UI_GemsSpent"), 1);
}

// A payment far larger than a screen can show flies a bounded number of pictures that together
// still bring every unit.
TEST_F(CurrencyFlightTest, LargePaymentsFlyBoundedPicturesAndArriveInFull) {
  Step();
  PayCurrency(CurrencyType::COIN, 100000);
  flight->AddCurrency(CurrencyType::COIN, 100000, tile, 0);
  EXPECT_EQ(flight->currencyItemList.size(), size_t{CurrencyExchangeAnimation::kMaxItems});
  EXPECT_EQ(flight->Unarrived(CurrencyType::COIN), 100000);
  EXPECT_EQ(Visible(), 10);
  FlyOut(100000);
  EXPECT_EQ(flight->ShownBalance(CurrencyType::COIN), 100000);
}

TEST_F(CurrencyFlightTest, APictureDestroyedOnTheWayStopsBeingHeldBack) {
  Step();
  PayCurrency(CurrencyType::COIN, 5);
  flight->maxAnimDuration = flight->minAnimDuration = 1;
  flight->AddCurrency(CurrencyType::COIN, 5, tile, 0);
  Step();
  engine.scene().Destroy(flight->currencyItemList[0].object.Get());
  EXPECT_EQ(flight->Unarrived(CurrencyType::COIN), 4);
  Step(2);
  EXPECT_EQ(flight->currencyItemList.size(), 4u);
  FlyOut(5);
  EXPECT_EQ(flight->ShownBalance(CurrencyType::COIN), 5);
}

TEST_F(CurrencyFlightTest, AbsentBalancesShowZeroAndANegativeAmountFliesNothing) {
  Step(2);
  EXPECT_EQ(wallet->coinsAmountText->text, "0 <sprite=0>");
  EXPECT_EQ(wallet->gemsAmountText->text, "0 <sprite=1>");
  flight->AddCurrency(CurrencyType::GEM, -3, tile, 0);
  EXPECT_TRUE(flight->currencyItemList.empty());
  EXPECT_EQ(flight->Unarrived(CurrencyType::GEM), 0);
  EXPECT_EQ(audio.OneShots("UI_GemsSpent"), 0);
}

}  // namespace
}  // namespace sv
