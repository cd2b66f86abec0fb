/*
 * Covers ship ownership, selection and resetting, all of which are kept in the profile rather than
 * in the catalogue. A ship list is filled from the real catalogue of eight ships, ids 0 to 7, and
 * queried after settings are written. Creating a list records the starting ship as owned if the
 * profile says nothing about it. A single list survives scene loads, so later copies have to give
 * way.
 */
#include "game/shop/ship_list.h"

#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "game/content/ship_catalogue_loader.h"
#include "game/names/profile_keys.h"
#include "game/shop/reset_ship_stats.h"
#include "game/temp_profile.h"
#include "platform/headless/fixed_step_driver.h"

namespace sv {
namespace {

// Reduces ships to their ids in the order given, so the checks cover order as well as content.
std::vector<int> Ids(const std::vector<Ship>& ships) {
  std::vector<int> ids;
  for (const Ship& s : ships) ids.push_back(s.id);
  return ids;
}

// The shipped catalogue on a ShipList in a real scene, over a fresh profile.
class ShipListTest : public ::testing::Test {
 protected:
  ShipListTest() {
    GameObject* object = engine.scene().Create("ShipList");
    // Ownership of ship 0 is recorded when the component is added, before the catalogue is
    // assigned, so it does not depend on the ships being present.
    list = object->AddComponent<ShipList>();
    list->ships = LoadShipCatalogue(ContentDir(STARVANE_SOURCE_DIR "/data"));
  }
  testing::TempProfile profile;
  Engine engine;
  ShipList* list = nullptr;
};

TEST_F(ShipListTest, FreshProfileOwnsAndFliesShipZero) {
  EXPECT_EQ(list->GetSelectedShipID(), 0);
  Ship selected = list->GetSelectedShip();
  EXPECT_EQ(selected.id, 0);
  EXPECT_EQ(selected.sprite, list->GetShips()[0].sprite);
  EXPECT_EQ(Prefs::GetInt("Ship0Bought", 0), 1);
  EXPECT_EQ(Ids(list->GetBoughtShips()), (std::vector<int>{0}));
  EXPECT_FALSE(list->GetShip(0).CanBuy_WithCoins()) << "the starter is no free ship to buy";
}

// The starting ship is recorded only on a fresh profile; a stored value stays as it is.
TEST(ShipListStarter, IsRecordedOwnedOnlyWhenTheProfileHasNoWordOnIt) {
  // -1 means that nothing is written beforehand, and the same number is the read default for a
  // missing key. A stored 0 must stay 0, or a ship taken away on purpose would come back.
  for (auto [stored, after] : {std::pair{-1, 1}, {0, 0}, {1, 1}}) {
    testing::TempProfile profile;
    // Has to be written before the list is created, since creation is what fills in a missing
    // value.
    if (stored >= 0) Prefs::SetInt("Ship0Bought", stored);
    Engine engine;
    engine.scene().Create("ShipList")->AddComponent<ShipList>();
    EXPECT_EQ(Prefs::GetInt("Ship0Bought", -1), after) << "stored " << stored;
  }
}

TEST_F(ShipListTest, SelectingAnUnownedShipFailsAndKeepsTheSelection) {
  Prefs::SetInt("Ship2Bought", 1);
  ASSERT_TRUE(list->SelectShip(2));
  EXPECT_EQ(Prefs::GetInt("CurrentShipSelected", -1), 2);
  EXPECT_FALSE(list->SelectShip(5));
  EXPECT_EQ(Prefs::GetInt("CurrentShipSelected", -1), 2);
  EXPECT_EQ(list->GetSelectedShip().id, 2);
}

TEST_F(ShipListTest, SelectingAnIdOutsideTheCatalogueFails) {
  Prefs::SetInt("Ship0Bought", 1);
  // 8 is the first id past the end and -1 the first before the start. Neither may write the
  // selection key, which a fresh profile does not have.
  EXPECT_FALSE(list->SelectShip(8));
  EXPECT_FALSE(list->SelectShip(-1));
  EXPECT_FALSE(Prefs::HasKey("CurrentShipSelected"));
}

TEST_F(ShipListTest, StoredSelectionOutsideTheCatalogueFliesShipZero) {
  // Written straight to the profile, because SelectShip would refuse it. Reading then falls back
  // to ship 0 and logs one line.
  Prefs::SetInt("CurrentShipSelected", 42);
  testing::LogCapture log;
  EXPECT_EQ(list->GetSelectedShip().id, 0);
  ASSERT_EQ(log.Lines().size(), 1u);
  EXPECT_EQ(log.Lines()[0].text, "ShipList: no ship with id 42, using ship 0");
}

TEST_F(ShipListTest, BuyableListsEveryShipNotOwnedAffordableOrNot) {
  EXPECT_EQ(Ids(list->GetBuyableShips()), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
  // An explicit 0 counts as not owned, so the starting ship joins the buyable list as well.
  Prefs::SetInt("Ship0Bought", 0);
  EXPECT_EQ(Ids(list->GetBuyableShips()), (std::vector<int>{0, 1, 2, 3, 4, 5, 6, 7}));
  Prefs::SetInt("Ship0Bought", 1);
  Prefs::SetInt("Ship3Bought", 1);
  EXPECT_EQ(Ids(list->GetBuyableShips()), (std::vector<int>{1, 2, 4, 5, 6, 7}));
  EXPECT_EQ(Ids(list->GetBoughtShips()), (std::vector<int>{0, 3}));
}

TEST_F(ShipListTest, AccessorsReturnCopies) {
  Ship copy = list->GetShip(1);
  // Changes to a returned ship, including its list of bonuses, must not reach the catalogue.
  copy.cost_Coins = 1;
  copy.bonuses.clear();
  EXPECT_NE(list->GetShip(1).cost_Coins, 1);
  EXPECT_FALSE(list->GetShip(1).bonuses.empty());
}

TEST_F(ShipListTest, ResetShipsClearsEveryShipAndResetShipStatsKeepsTheFirst) {
  auto ownAll = [] {
    for (int i = 0; i < 8; ++i) Prefs::SetInt(profile_keys::ShipBoughtKey(i), 1);
  };
  ownAll();
  Prefs::SetInt("Ship1AttackDamage", 5);
  Prefs::SetInt("Ship2FireRate", 5);
  Prefs::SetInt("Ship3FireRate", 5);

  GameObject* resetter = engine.scene().Create("ResetShipStats");
  ResetShipStats* reset = resetter->AddComponent<ResetShipStats>();
  // A count of 3 covers ids 0 to 2, and ship 0 is spared, so only 1 and 2 are lost. Their stat
  // keys are removed too, while ship 3 keeps both ownership and stats.
  reset->numOfShips = 3;
  reset->ResetShips();
  EXPECT_EQ(Ids(list->GetBoughtShips()), (std::vector<int>{0, 3, 4, 5, 6, 7}));
  EXPECT_FALSE(Prefs::HasKey("Ship1AttackDamage"));
  EXPECT_FALSE(Prefs::HasKey("Ship2FireRate"));
  EXPECT_TRUE(Prefs::HasKey("Ship3FireRate")) << "id 3 is outside numOfShips";

  list->ResetShips();
  EXPECT_TRUE(list->GetBoughtShips().empty());
  // The read default of -1 shows that 0 was really stored. Had the key merely been removed,
  // creating the next list would record the starting ship as owned again.
  EXPECT_EQ(Prefs::GetInt("Ship0Bought", -1), 0);
}

TEST(ResetShipStats, ResetsAtCreationOnlyWhenAskedTo) {
  testing::TempProfile profile;
  Engine engine;
  for (bool resetOnStart : {false, true}) {
    // Ownership is written again for both rounds, as the profile and engine are shared between
    // them.
    Prefs::SetInt("Ship1Bought", 1);
    {
      // Awake runs when the build scope closes, after the scene data is in place.
      Scene::BuildScope build(engine.scene());
      auto* reset = engine.scene().Create("reset")->AddComponent<ResetShipStats>();
      reset->numOfShips = 2;
      reset->resetOnStart = resetOnStart;
    }
    EXPECT_EQ(Prefs::GetInt("Ship1Bought", 0), resetOnStart ? 0 : 1);
  }
}

TEST(ShipListInstance, FirstCatalogueSurvivesSceneLoadsAndANewcomerDestroysItself) {
  testing::TempProfile profile;
  Engine engine;
  // The builder runs on both loads, so the second load really does create a competing list.
  engine.scenes().Register("game", [](Scene& scene) {
    Scene::BuildScope build(scene);
    auto* list = scene.Create("ShipList")->AddComponent<ShipList>();
    list->ships.resize(1);
  });
  ASSERT_TRUE(engine.LoadSceneNow("game"));
  FixedStepDriver driver(engine);
  driver.Step();
  ShipList* first = ShipList::Instance();
  ASSERT_NE(first, nullptr);
  // Comparing raw pointers alone could not show that the first list is still alive, so a Ref is
  // kept as well.
  Ref<ShipList> firstRef(first);

  ASSERT_TRUE(engine.LoadSceneNow("game"));
  driver.Step();
  EXPECT_TRUE(firstRef.Alive());
  EXPECT_EQ(ShipList::Instance(), first);
  EXPECT_EQ(engine.scene().FindObjectOfType<ShipList>(), first);
  size_t lists = 0;
  // Adds 1 for a component that is a ship list and 0 otherwise, so a newcomer that had stayed
  // would make the total 2.
  for (Component* c : engine.scene().Components()) lists += dynamic_cast<ShipList*>(c) != nullptr;
  EXPECT_EQ(lists, 1u);
}

}  // namespace
}  // namespace sv
