#include "game/shop/buy_indicator_icon.h"

#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "game/content/ship_catalogue_loader.h"
#include "game/shop/ship_list.h"
#include "game/temp_profile.h"

namespace sv {
namespace {

// A marker over the shipped ship catalogue, in a real scene on a fresh profile where the
// starting ship is owned.
class BuyMarker : public ::testing::Test {
 protected:
  BuyMarker() {
    GameObject* ships = engine.scene().Create("ShipList");
    ships->AddComponent<ShipList>()->ships =
        LoadShipCatalogue(ContentDir(STARVANE_SOURCE_DIR "/data"));
    Prefs::SetInt("Ship0Bought", 1);
    GameObject* object = engine.scene().Create("Marker");
    marker = object->AddComponent<BuyIndicatorIcon>();
    marker->icon = engine.scene().Create("Icon", object);
  }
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
  for (const Case& c : {
           Case{"NoCoinsManyGems", true, true, 0, 100000, false, false},
           Case{"OneCoinShortOfTheCheapestShip", false, true, 1499, 0, false, false},
           Case{"TheCheapestShipExactly", false, true, 1500, 0, false, true},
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
  Prefs::SetInt("Money", 1600);
  marker->UpdateShopButtonState();
  EXPECT_TRUE(Shown());
  Prefs::SetInt("Ship1Bought", 1);
  marker->UpdateShopButtonState();
  EXPECT_FALSE(Shown()) << "the next ship costs 3500";
}

TEST_F(BuyMarker, KeepsItsLastStateUnlessItUpdatesItself) {
  marker->ships = true;
  Prefs::SetInt("Money", 0);
  Frame();  // evaluated before the first frame
  EXPECT_FALSE(Shown());
  Prefs::SetInt("Money", 5000);
  Frame();
  EXPECT_FALSE(Shown()) << "not updated automatically";
  marker->UpdateShopButtonState();
  EXPECT_TRUE(Shown());
  marker->updateAutomatically = true;
  Prefs::SetInt("Money", 0);
  Frame();
  EXPECT_FALSE(Shown());
}

}  // namespace
}  // namespace sv
