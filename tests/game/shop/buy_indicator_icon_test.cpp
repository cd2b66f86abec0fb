/*
 * Checks when the shop marker lights up: coins must cover a ship not yet owned, or the card check
 * must say yes, and the matching kind must be switched on. The first fixture builds a marker by
 * hand over the real catalogue and calls its update directly. The second plays through the
 * game-over flow and looks at the marker there. Money and ownership are read from the profile, so
 * tests steer the marker by writing settings.
 */
#include "game/shop/buy_indicator_icon.h"

#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "game/content/ship_catalogue_loader.h"
#include "game/names/profile_keys.h"
#include "game/shop/ship_list.h"
#include "game/temp_profile.h"
#include "tests/game/progression/rank_screen_fixture.h"

namespace sv {
namespace {

// A marker over the shipped ship catalogue, in a real scene on a fresh profile (the catalogue
// records the starting ship as owned).
class BuyMarker : public ::testing::Test {
 protected:
  BuyMarker() {
    GameObject* ships = engine.scene().Create("ShipList");
    ships->AddComponent<ShipList>()->ships =
        LoadShipCatalogue(ContentDir(STARVANE_SOURCE_DIR "/data"));
    GameObject* object = engine.scene().Create("Marker");
    marker = object->AddComponent<BuyIndicatorIcon>();
    marker->icon = engine.scene().Create("Icon", object);
  }
  // Reads the icon's own active flag, since the marker switches the icon and not itself.
  bool Shown() const { return marker->icon->ActiveSelf(); }
  void Frame() { engine.Frame(1.0f / 60); }

  testing::TempProfile profile;
  Engine engine;
  BuyIndicatorIcon* marker = nullptr;
};

TEST_F(BuyMarker, ShowsOnlyWhatTheCoinsHeldCanBuy) {
  struct Case {
    const char* name;
    bool powerups, ships;
    int money, gems;
    bool cardAffordable;
    bool shown;
  };
  // 599 and 600 coins sit on either side of the cheapest ship's price, so an exact match counts as
  // affordable. Gems never help: 100000 of them with no coins leave the marker dark. The card
  // answer is taken as given, which is why a card lights it even at 0 coins.
  for (const Case& c : {
           Case{"NoCoinsManyGems", true, true, 0, 100000, false, false},
           Case{"OneCoinShortOfTheCheapestShip", false, true, 599, 0, false, false},
           Case{"TheCheapestShipExactly", false, true, 600, 0, false, true},
           Case{"ShipsNotConsidered", true, false, 100000, 0, false, false},
           Case{"ACardLevel", true, false, 0, 0, true, true},
           Case{"ACardLevelButCardsNotConsidered", false, true, 0, 0, true, false},
           Case{"NeitherKindConsidered", false, false, 100000, 100000, true, false},
       }) {
    SCOPED_TRACE(c.name);
    marker->powerups = c.powerups;
    marker->ships = c.ships;
    marker->anyCardLevelsUpWithCoins = [&] { return c.cardAffordable; };
    Prefs::SetInt("Money", c.money);
    Prefs::SetInt("Gems", c.gems);
    marker->UpdateShopButtonState();
    EXPECT_EQ(Shown(), c.shown);
  }
}

TEST_F(BuyMarker, OwnedShipsNeverShowIt) {
  marker->ships = true;
  // 1600 coins cover ship 1 at 600 but not the next at 4000, so owning ship 1 leaves nothing
  // within reach.
  Prefs::SetInt("Money", 1600);
  marker->UpdateShopButtonState();
  EXPECT_TRUE(Shown());
  Prefs::SetInt("Ship1Bought", 1);
  marker->UpdateShopButtonState();
  EXPECT_FALSE(Shown()) << "the next ship costs 4000";
  for (const Ship& ship : ShipList::Instance()->GetShips())
    Prefs::SetInt(profile_keys::ShipBoughtKey(ship.id), 1);
  Prefs::SetInt("Money", 1000000);
  marker->UpdateShopButtonState();
  EXPECT_FALSE(Shown()) << "every ship owned: nothing to buy, however rich";
}

TEST_F(BuyMarker, KeepsItsLastStateUnlessItUpdatesItself) {
  marker->ships = true;
  Prefs::SetInt("Money", 0);
  Frame();  // evaluated before the first frame
  EXPECT_FALSE(Shown());
  // 5000 coins would buy a ship, so a marker that updated itself would light in the next frame. It
  // stays dark until the explicit call.
  Prefs::SetInt("Money", 5000);
  Frame();
  EXPECT_FALSE(Shown()) << "not updated automatically";
  marker->UpdateShopButtonState();
  EXPECT_TRUE(Shown());
  // With the flag set, one frame is enough to notice that the coins are gone.
  marker->updateAutomatically = true;
  Prefs::SetInt("Money", 0);
  Frame();
  EXPECT_FALSE(Shown());
}

// The marker on the game-over screen's shop button after a run, in the real "game" scene on a
// fresh profile: lit only when the coins held buy something.
class GameOverBuyMarker : public testing::RankScreenFixture {};

TEST_F(GameOverBuyMarker, IsLitOnlyWhenTheCoinsBuySomething) {
  // The screen is opened afresh for both amounts. 0 coins buy nothing, while 1500 cover the
  // 600-coin ship.
  for (auto [money, lit] : {std::pair{0, false}, {1500, true}}) {
    SCOPED_TRACE(money);
    Open();
    Prefs::SetInt("Money", money);
    EndRun(0);
    PlayFill(1.0f / 60);
    rank->Button_Continue();
    // The rank screen has to close before the marker is checked; the limit of 300 makes a screen
    // that never closes fail the test instead of hanging it.
    ASSERT_TRUE(driver->RunUntil([&] { return !rankCanvas->ActiveSelf(); }, 300));
    EXPECT_EQ(Prefs::GetInt("Ship0Bought", 0), 1) << "the starting ship is owned";
    BuyIndicatorIcon* marker = rank->shopBuyIndicatorIcon.Get();
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->icon->ActiveSelf(), lit);
  }
}

}  // namespace
}  // namespace sv
