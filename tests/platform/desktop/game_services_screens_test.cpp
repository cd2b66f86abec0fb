#include "platform/desktop/game_services_screens.h"

#include <gtest/gtest.h>

#include "engine/frame/engine.h"
#include "engine/render/sprite_catalogue.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "platform/desktop/local_game_services.h"
#include "platform/headless/fixed_step_driver.h"
#include "tests/support/temp_dir.h"

namespace sv::testing {
namespace {

const std::vector<LeaderboardInfo> kBoards{{"board_distance", "Distance"}};
const std::vector<AchievementInfo> kAchievements{
    {"ach_reach", "Reach 100 km", "Fly far in one run.", 0},
    {"ach_travel", "Traveller", "Fly 1,000 km in all.", 1000},
    {"ach_rank", "Veteran", "Reach rank 10.", 0},
};

std::vector<std::string> TextsUnder(GameObject* root) {
  std::vector<Text*> texts;
  root->GetComponentsInChildren(texts);
  std::vector<std::string> out;
  for (Text* t : texts) out.push_back(t->text);
  return out;
}

bool Has(const std::vector<std::string>& texts, const std::string& want) {
  return std::find(texts.begin(), texts.end(), want) != texts.end();
}

class GameServicesScreensTest : public ::testing::Test {
 protected:
  void SetUp() override {
    services = std::make_unique<LocalGameServices>(dir.File("records.db"), kBoards, kAchievements);
    services->InitializeInstance(GameServicesConfiguration::Builder().Build());
    services->Authenticate(SignInInteractivity::CanPromptAlways, [](SignInStatus) {});
    screens = std::make_unique<GameServicesScreens>(engine, sprites, *services);
    screens->Install();
  }

  TempDir dir;
  SpriteCatalogue sprites;
  Engine engine;
  FixedStepDriver driver{engine};
  std::unique_ptr<LocalGameServices> services;
  std::unique_ptr<GameServicesScreens> screens;
};

TEST_F(GameServicesScreensTest, LeaderboardListsTheBestDistancesFirstAndCloses) {
  for (int64_t km : {35, 120, 80}) services->ReportScore(km, "board_distance", [](bool) {});
  services->ShowLeaderboardUI("board_distance");
  GameObject* open = screens->Open();
  ASSERT_NE(open, nullptr);
  GameObject* panel = open->FindChild("Panel");
  ASSERT_NE(panel, nullptr);
  auto first = TextsUnder(panel->FindChild("Row1"));
  auto third = TextsUnder(panel->FindChild("Row3"));
  EXPECT_TRUE(Has(first, "1.") && Has(first, "120km"));
  EXPECT_TRUE(Has(third, "3.") && Has(third, "35km"));

  Ref<GameObject> openRef(open);
  panel->FindChild("Close")->GetComponent<Button>()->Click();
  driver.Step();
  EXPECT_FALSE(openRef.Alive());
  EXPECT_EQ(screens->Open(), nullptr);
}

TEST_F(GameServicesScreensTest, AchievementsShowProgressAndWhatIsUnlocked) {
  services->IncrementAchievement("ach_travel", 250, [](bool) {});
  services->ReportProgress("ach_rank", 100, [](bool) {});
  services->ShowAchievementsUI();
  ASSERT_NE(screens->Open(), nullptr);
  auto texts = TextsUnder(screens->Open());
  EXPECT_TRUE(Has(texts, "ACHIEVEMENTS"));
  EXPECT_TRUE(Has(texts, "Traveller") && Has(texts, "250 / 1000"));
  EXPECT_TRUE(Has(texts, "Veteran") && Has(texts, "Unlocked"));
  EXPECT_TRUE(Has(texts, "Reach 100 km") && Has(texts, "Locked"));
  // Opening the other list replaces this one rather than stacking.
  services->ShowLeaderboardUI("board_distance");
  driver.Step();
  EXPECT_EQ(engine.scene().Find("AchievementsScreen"), nullptr);
  EXPECT_TRUE(Has(TextsUnder(screens->Open()), "No distances yet: fly a run!"));
}

}  // namespace
}  // namespace sv::testing
