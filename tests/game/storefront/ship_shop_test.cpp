#include <gtest/gtest.h>

#include <string>

#include "engine/physics/box_collider.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/render/sprite_renderer.h"
#include "engine/store/profile_store.h"
#include "engine/ui/image.h"
#include "game/run/player_controller.h"
#include "game/services/gp_resources.h"
#include "game/storefront/bought_popup.h"
#include "tests/game/storefront/ship_shop_fixture.h"

namespace sv::testing {
namespace {

namespace keys = profile_keys;

class ShipShop : public ShipShopFixture {
 protected:
  bool Achieved() const {
    return services.State(GPResources::Values().achievement_flying_in_style).unlocked;
  }
  BoughtPopup* Announcement() const { return Named<BoughtPopup>("BoughtPopupCanvas"); }
  // Taps the tile and lets the popup come fully up.
  void OpenPopupFor(int id) {
    Tap("ShipTile" + std::to_string(id));
    SettlePopup();
    ASSERT_TRUE(PopupOpen());
  }
};

struct Currency {
  const char* name;
  bool coins;  // pays with coins, else with gems
};

class ShipPurchase : public ShipShop, public ::testing::WithParamInterface<Currency> {};

// A wallet holding the price exactly buys the ship with that currency, leaving nothing; the
// ship is owned and equipped at once, its tile drops the lock cover for its bonus list, and
// the purchase is announced, sounded and reported.
TEST_P(ShipPurchase, ExactWalletBuysAndEquipsAtOnce) {
  const bool coins = GetParam().coins;
  const Ship& ship = content->ships.at(1);
  OpenShop(coins ? ship.cost_Coins : 0, coins ? 0 : ship.cost_Gems);
  ShipSelectionItem* tile = Tile(1);
  EXPECT_TRUE(tile->lockOverlay->ActiveSelf());
  EXPECT_FALSE(tile->bonusList->ActiveSelf());
  EXPECT_FLOAT_EQ(tile->costText->color.a, coins ? 1.0f : 0.5f);
  EXPECT_EQ(tile->costText->text, "BUY\n\n" + std::to_string(ship.cost_Coins) +
                                      "<sprite=0> \n<size=20>or " + std::to_string(ship.cost_Gems) +
                                      "<sprite=1></size>");

  OpenPopupFor(1);
  EXPECT_EQ(Popup()->shipItemRef.Get(), tile);
  EXPECT_EQ(Popup()->bonusesText->text, tile->bonusesText);
  Button* pay = ButtonNamed(coins ? "BuyWithCoins" : "BuyWithGems");
  Button* other = ButtonNamed(coins ? "BuyWithGems" : "BuyWithCoins");
  EXPECT_TRUE(pay->IsInteractable());
  EXPECT_FALSE(other->IsInteractable());
  EXPECT_FALSE(Achieved());

  Tap(coins ? "BuyWithCoins" : "BuyWithGems");
  EXPECT_EQ(Int(keys::kMoney), 0);
  EXPECT_EQ(Int(keys::kGems), 0);
  EXPECT_EQ(Int(keys::ShipBoughtKey(1)), 1);
  EXPECT_EQ(Int(keys::kCurrentShipSelected), 1);
  EXPECT_FALSE(tile->lockOverlay->ActiveSelf());
  EXPECT_TRUE(tile->bonusList->ActiveSelf());
  EXPECT_FLOAT_EQ(tile->shipTransform->AnchoredPosition().y, tile->originalShipYPos);
  EXPECT_TRUE(tile->selectedOutlineImage->gameObject().ActiveSelf());
  EXPECT_FALSE(Tile(0)->selectedOutlineImage->gameObject().ActiveSelf());
  EXPECT_EQ(audio.OneShots(coins ? "UI_CoinsSpent" : "UI_GemsSpent"), 1);
  EXPECT_EQ(audio.OneShots(coins ? "UI_GemsSpent" : "UI_CoinsSpent"), 0);
  EXPECT_TRUE(Achieved());
  EXPECT_EQ(Announcement()->LastTitle(), "NEW\nSHIP");
  EXPECT_EQ(Announcement()->icon->sprite, content->sprites->Find(ship.icon, "test"));
  EXPECT_EQ(Caption(), "Equipped");

  SettlePopup();
  EXPECT_FALSE(Motion()->isOpen);
  EXPECT_FALSE(Motion()->content->gameObject().ActiveSelf());
}

INSTANTIATE_TEST_SUITE_P(Currencies, ShipPurchase,
                         ::testing::Values(Currency{"Coins", true}, Currency{"Gems", false}),
                         [](const auto& info) { return std::string(info.param.name); });

// One short of either price: the tile's price is faded, neither popup button is usable, the
// picker's button neither, and tapping them changes nothing.
TEST_F(ShipShop, ShortWalletChangesNothing) {
  const Ship& ship = content->ships.at(1);
  OpenShop(ship.cost_Coins - 1, ship.cost_Gems - 1);
  EXPECT_FLOAT_EQ(Tile(1)->costText->color.a, 0.5f);
  OpenPopupFor(1);
  EXPECT_FALSE(ButtonNamed("BuyWithCoins")->IsInteractable());
  EXPECT_FALSE(ButtonNamed("BuyWithGems")->IsInteractable());
  Tap("BuyWithCoins");
  Tap("BuyWithGems");
  EXPECT_EQ(Int(keys::kMoney), ship.cost_Coins - 1);
  EXPECT_EQ(Int(keys::kGems), ship.cost_Gems - 1);
  EXPECT_EQ(Int(keys::ShipBoughtKey(1)), 0);
  EXPECT_EQ(Int(keys::kCurrentShipSelected), 0);
  EXPECT_TRUE(Tile(1)->lockOverlay->ActiveSelf());
  EXPECT_EQ(audio.OneShots("UI_CoinsSpent") + audio.OneShots("UI_GemsSpent"), 0);
  EXPECT_FALSE(Achieved());
  EXPECT_EQ(Announcement()->LastTitle(), "");
  EXPECT_TRUE(PopupOpen());

  Tap("ShipPopupClose");
  SettlePopup();
  EXPECT_FALSE(Motion()->isOpen);
  EXPECT_EQ(Picker()->CurrentPage(), 1);  // the tapped tile came to the middle
  EXPECT_EQ(Caption(), "Buy");
  EXPECT_FALSE(ButtonNamed("EquipButton")->IsInteractable());
}

// The starting ship is owned once the tab has been shown, even after a full reset of the
// catalogue's ownership; an owned tile equips with a tap and opens no popup.
TEST_F(ShipShop, OwnedTileTapEquipsWithoutPopup) {
  Prefs::SetInt(keys::ShipBoughtKey(0), 0);
  Prefs::SetInt(keys::ShipBoughtKey(2), 1);
  OpenShop(0, 0);
  EXPECT_EQ(Int(keys::ShipBoughtKey(0)), 1);
  // Ship 0 has no bonuses: centred, no list.
  EXPECT_FALSE(Tile(0)->hasBonuses);
  EXPECT_FLOAT_EQ(Tile(0)->shipTransform->AnchoredPosition().y, 0);
  EXPECT_FALSE(Tile(0)->bonusList->ActiveSelf());
  EXPECT_TRUE(Tile(0)->selectedOutlineImage->gameObject().ActiveSelf());

  Tap("ShipTile2");
  EXPECT_EQ(Int(keys::kCurrentShipSelected), 2);
  EXPECT_TRUE(Tile(2)->selectedOutlineImage->gameObject().ActiveSelf());
  EXPECT_FALSE(Tile(0)->selectedOutlineImage->gameObject().ActiveSelf());
  Step(30);
  EXPECT_FALSE(Motion()->isOpen);
  EXPECT_FALSE(Motion()->IsOpening());

  Tap("ShipTile0");
  EXPECT_EQ(Int(keys::kCurrentShipSelected), 0);
  EXPECT_EQ(Int(keys::kMoney), 0);
}

// A selected id the catalogue lacks (a damaged or foreign profile) flies ship 0: the picker
// shows that one rather than whatever page the id clamps to.
TEST_F(ShipShop, PickerOpensOnTheFirstShipForAnUnknownSelection) {
  for (int stored : {99, -3}) {
    SCOPED_TRACE(stored);
    Prefs::SetInt(keys::kCurrentShipSelected, stored);
    OpenShop(0, 0);
    EXPECT_EQ(Picker()->CurrentPage(), 0);
  }
}

// The picker opens on the equipped ship; its arrows and drags turn the pages, and its one
// button follows the page: "Equipped" (idle), "Equip", or "Buy", which opens that ship's
// popup only while the wallet covers a price.
TEST_F(ShipShop, PickerTurnsAndFollowsThePage) {
  Prefs::SetInt(keys::ShipBoughtKey(3), 1);
  Prefs::SetInt(keys::kCurrentShipSelected, 3);
  const Ship& ship4 = content->ships.at(4);
  OpenShop(0, ship4.cost_Gems);
  EXPECT_EQ(Picker()->CurrentPage(), 3);
  EXPECT_EQ(Caption(), "Equipped");
  EXPECT_FALSE(ButtonNamed("EquipButton")->IsInteractable());

  Tap("PreviousShip");
  SettlePicker();
  EXPECT_EQ(Picker()->CurrentPage(), 2);
  EXPECT_EQ(Caption(), "Buy");
  ASSERT_GE(ship4.cost_Gems, content->ships.at(2).cost_Gems);
  EXPECT_TRUE(ButtonNamed("EquipButton")->IsInteractable());  // the gems cover it

  // A drag to the left across the tiles turns two pages on; it taps nothing on the way.
  Vec2 at = ViewportOf("ShipCarousel");
  DragThrough({at, at + Vec2{-0.1f, 0}, at + Vec2{-0.2f, 0}, at + Vec2{-0.4f, 0}});
  SettlePicker();
  EXPECT_EQ(Picker()->CurrentPage(), 4);
  EXPECT_EQ(Int(keys::kCurrentShipSelected), 3);
  EXPECT_FALSE(Motion()->isOpen);
  EXPECT_EQ(Caption(), "Buy");
  ASSERT_TRUE(ButtonNamed("EquipButton")->IsInteractable());

  Tap("EquipButton");
  SettlePopup();
  ASSERT_TRUE(PopupOpen());
  EXPECT_EQ(Popup()->shipItemRef.Get(), Tile(4));
  EXPECT_EQ(Int(keys::kGems), ship4.cost_Gems);  // nothing is charged before a currency is chosen
  Tap("ShipPopupClose");
  SettlePopup();

  Tap("NextShip");
  Tap("NextShip");
  Tap("NextShip");
  SettlePicker();
  EXPECT_EQ(Picker()->CurrentPage(), 7);
  EXPECT_FALSE(ButtonNamed("NextShip")->IsInteractable());
  EXPECT_EQ(Caption(), "Buy");
  EXPECT_FALSE(ButtonNamed("EquipButton")->IsInteractable());

  // Four pages' width to the right, across most of the screen: four pages back.
  float y = ViewportOf("ShipCarousel").y;
  DragThrough({{0.1f, y}, {0.5f, y}, {0.9f, y}});
  SettlePicker();
  EXPECT_EQ(Picker()->CurrentPage(), 3);
  for (int i = 0; i < 3; ++i) Tap("PreviousShip");
  SettlePicker();
  EXPECT_EQ(Picker()->CurrentPage(), 0);
  EXPECT_FALSE(ButtonNamed("PreviousShip")->IsInteractable());
  EXPECT_EQ(Caption(), "Equip");
  Tap("EquipButton");
  EXPECT_EQ(Int(keys::kCurrentShipSelected), 0);
  EXPECT_EQ(Caption(), "Equipped");
}

// The profile as a game that dies after `writesLeft` more writes leaves it: later writes are
// lost (a lost group write reports so); reads see what was kept.
class DyingStore : public ProfileStore {
 public:
  DyingStore(ProfileStore& kept, int writesLeft) : kept_(kept), left_(writesLeft) {}
  int GetInt(std::string_view k, int d) override { return kept_.GetInt(k, d); }
  float GetFloat(std::string_view k, float d) override { return kept_.GetFloat(k, d); }
  std::string GetString(std::string_view k, std::string_view d) override {
    return kept_.GetString(k, d);
  }
  bool HasKey(std::string_view k) override { return kept_.HasKey(k); }
  void SetInt(std::string_view k, int v) override {
    if (Write()) kept_.SetInt(k, v);
  }
  void SetFloat(std::string_view k, float v) override {
    if (Write()) kept_.SetFloat(k, v);
  }
  void SetString(std::string_view k, std::string_view v) override {
    if (Write()) kept_.SetString(k, v);
  }
  void DeleteKey(std::string_view k) override {
    if (Write()) kept_.DeleteKey(k);
  }
  bool SetInts(std::span<const IntWrite> values) override {
    return Write() && kept_.SetInts(values);
  }
  bool SetValues(std::span<const ValueWrite> values) override {
    return Write() && kept_.SetValues(values);
  }
  CreditResult CreditOnce(std::string_view id, std::string_view k, int amount) override {
    return Write() ? kept_.CreditOnce(id, k, amount) : CreditResult::Failed;
  }

 private:
  bool Write() { return left_-- > 0; }
  ProfileStore& kept_;
  int left_;
};

// However few of its writes a purchase gets in before the game dies, the money is never gone
// without the ship owned and equipped; a purchase that was not kept is not announced.
TEST_F(ShipShop, APurchaseIsKeptWhollyOrNotAtAll) {
  const Ship& ship = content->ships.at(1);
  for (int writes = 0; writes < 3; ++writes) {
    SCOPED_TRACE(writes);
    Prefs::SetInt(keys::ShipBoughtKey(1), 0);
    Prefs::SetInt(keys::kCurrentShipSelected, 0);
    OpenShop(ship.cost_Coins, 0);
    OpenPopupFor(1);
    DyingStore dying(profile.Store(), writes);
    Prefs::Install(&dying);
    Tap("BuyWithCoins");
    Prefs::Install(&profile.Store());
    bool owned = Int(keys::ShipBoughtKey(1)) == 1;
    EXPECT_EQ(owned, writes > 0);
    EXPECT_EQ(Int(keys::kMoney) == 0, owned);
    EXPECT_EQ(Int(keys::kCurrentShipSelected) == 1, owned);
    EXPECT_EQ(Announcement()->LastTitle(), owned ? "NEW\nSHIP" : "");
  }
}

struct Release {
  float dropPixels;  // how far the panel is dragged down before letting go
  float minOpen;     // the popup's threshold
  bool staysOpen;
};

class PopupRelease : public ShipShop, public ::testing::WithParamInterface<Release> {};

// Dragged down and let go, the popup springs back open at or above its threshold share of
// the way, and drops away closed below it.
TEST_P(PopupRelease, SettlesByTheThreshold) {
  OpenShop(0, 0);
  OpenPopupFor(1);
  SlidePopupUI* motion = Motion();
  motion->minOpenPosition = GetParam().minOpen;
  Vec2 screen = engine->camera.screenSize;
  ASSERT_EQ(screen.y, 1080);  // the panel's reference pixels are the screen's
  float half = GetParam().dropPixels / 2 / screen.y;
  DragThrough({{0.5f, 0.5f}, {0.5f, 0.5f - half}, {0.5f, 0.5f - 2 * half}});
  SettlePopup();
  EXPECT_EQ(PopupOpen(), GetParam().staysOpen);
  EXPECT_EQ(motion->isOpen, GetParam().staysOpen);
  EXPECT_EQ(motion->content->gameObject().ActiveSelf(), GetParam().staysOpen);
  EXPECT_EQ(Int(keys::ShipBoughtKey(1)), 0);
}

// The panel travels 900 reference pixels from open to closed.
INSTANTIATE_TEST_SUITE_P(Releases, PopupRelease,
                         ::testing::Values(Release{270, 0.6f, true},   // 70 % of the way up
                                           Release{405, 0.6f, false},  // 55 %
                                           Release{270, 0.7f, true},   // exactly at it
                                           Release{337.5f, 0.7f, false}));

// Bought and equipped in the shop, the ship flies the next run with its picture, its box and
// its bonuses.
TEST_F(ShipShop, NextRunFliesTheBoughtShip) {
  const Ship& ship = content->ships.at(4);
  OpenShop(ship.cost_Coins, 0);
  for (int i = 0; i < 4; ++i) Tap("NextShip");
  SettlePicker();
  Tap("EquipButton");
  SettlePopup();
  Tap("BuyWithCoins");
  ASSERT_EQ(Int(keys::kCurrentShipSelected), 4);

  LoadGame();
  Step(2);
  GameObject* player = engine->scene().FindWithTag(tags::kPlayer);
  ASSERT_NE(player, nullptr);
  EXPECT_EQ(player->GetComponent<SpriteRenderer>()->sprite,
            content->sprites->Find(ship.sprite, "test"));
  EXPECT_EQ(player->GetComponent<BoxCollider>()->size, ship.colliderSize);
  auto* controller = Script<PlayerController>();
  EXPECT_FLOAT_EQ(controller->bonusMultiplier_firerate, 1.15f);
  EXPECT_FLOAT_EQ(controller->bonusMultiplier_damage, 1.15f);
  EXPECT_FLOAT_EQ(controller->bonusMultiplier_exp, 1);
  EXPECT_FLOAT_EQ(controller->bonusMultiplier_coin, 1);
}

}  // namespace
}  // namespace sv::testing
