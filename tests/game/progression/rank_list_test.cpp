/*
 * Checks how the rank table answers lookups from the stored Rank, stays the single instance across
 * scene loads, and resets the stored rank. Each test builds its lists through MakeList on one
 * engine and a temporary profile, so a second call in a test meets the first list still in place.
 */
#include "game/progression/rank_list.h"

#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "engine/store/prefs.h"
#include "game/content/rank_table_loader.h"
#include "game/temp_profile.h"

namespace sv {
namespace {

class RankListTest : public ::testing::Test {
 protected:
  // The returned pointer may belong to a list that removes itself as a duplicate, so callers
  // should not rely on it after a later frame.
  RankList* MakeList(bool resetRanks) {
    GameObject* object = engine.scene().Create("RankList");
    Scene::BuildScope scope(engine.scene());  // fields are set before Awake, as a scene does
    auto* list = object->AddComponent<RankList>();
    list->resetRanks = resetRanks;
    list->Ranks = table.ranks;
    list->startingBadge = table.startingBadge;
    return list;
  }
  void LoadScene() {
    // The next scene is empty, so a list found after the load was carried over, not built again.
    engine.scenes().Register("next", [](Scene&) {});
    engine.LoadSceneNow("next");
  }

  // Members are built in this order and destroyed in reverse, so the profile outlives the engine.
  testing::TempProfile profile;
  Engine engine;
  // Read from the project's own data folder, so the icons and EXP figures expected below change
  // with that data.
  RankTable table = LoadRankTable(ContentDir(STARVANE_SOURCE_DIR "/data"));
};

TEST_F(RankListTest, CurrentRankIsTheEntryBeingWorkedTowards) {
  RankList* list = MakeList(false);
  EXPECT_EQ(list->GetCurrentRank().icon, "rank_1");
  // The stored rank is used as a zero-based index, so 7 gives the eighth entry, whereas BadgeOf
  // takes the rank itself.
  Prefs::SetInt("Rank", 7);
  EXPECT_EQ(list->GetCurrentRank().icon, "rank_8");
  EXPECT_EQ(list->BadgeOf(0), "rank_0");
  EXPECT_EQ(list->BadgeOf(30), "rank_30");
  EXPECT_EQ(list->BadgeOf(31), "");
  EXPECT_EQ(list->ExpToNextRank(0), 50);
  EXPECT_EQ(list->ExpToNextRank(29), 7300);
}

TEST_F(RankListTest, StoredRankBeyondTheTableGivesTheNearestEntry) {
  RankList* list = MakeList(false);
  // Index 30 is one past the last entry, so the lookup falls back to the last one; a negative rank
  // falls back to the first.
  Prefs::SetInt("Rank", 30);
  EXPECT_EQ(list->GetCurrentRank().icon, "rank_30");
  Prefs::SetInt("Rank", -4);
  EXPECT_EQ(list->GetCurrentRank().icon, "rank_1");
}

TEST_F(RankListTest, FirstTableServesAcrossScenesAndALaterOneRemovesItself) {
  RankList* first = MakeList(false);
  ASSERT_EQ(RankList::Instance(), first);
  LoadScene();
  ASSERT_EQ(RankList::Instance(), first) << "the table survives the scene load";
  // Makes the second table differ from the first, so the icon check below tells which one is
  // serving.
  table.ranks[0].icon = "other";
  RankList* second = MakeList(false);
  engine.Frame(1.0f / 60);
  EXPECT_EQ(RankList::Instance(), first);
  EXPECT_EQ(RankList::Instance()->Ranks[0].icon, "rank_1");
  EXPECT_EQ(engine.scene().Find("RankList"), &first->gameObject());
  (void)second;
}

TEST_F(RankListTest, ResetPutsTheRankBackOnlyWhenTheTableIsFirstCreated) {
  Prefs::SetInt("Rank", 12);
  Prefs::SetInt("CurrentEXP", 77);
  MakeList(true);
  EXPECT_EQ(Prefs::GetInt("Rank", -1), 0);
  EXPECT_EQ(Prefs::GetInt("CurrentEXP", -1), 77) << "progress inside the rank is left alone";
  // A value other than 0, so that a second reset could not go unnoticed.
  Prefs::SetInt("Rank", 5);
  MakeList(true);
  EXPECT_EQ(Prefs::GetInt("Rank", -1), 5) << "a table that removes itself resets nothing";
}

}  // namespace
}  // namespace sv
