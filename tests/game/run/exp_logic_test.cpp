#include "game/run/exp_logic.h"

#include <gtest/gtest.h>

#include "engine/ui/image.h"
#include "engine/ui/text.h"
#include "flight_fixture.h"
#include "game/presentation/progress_bar_ui.h"

namespace sv::testing {
namespace {

class Experience {
 public:
  Experience() {
    f.StartRun();
    exp = &f.Exp();
    bar = exp->InGameExpBar.Get();
  }
  void Add(int n) {
    for (int i = 0; i < n; ++i) exp->AddEXP();
  }
  // At the start of `level`: its label, an empty bar and the EXP it needs.
  void ExpectFreshLevel(int level, int maxEXP) const {
    EXPECT_EQ(exp->Level, level);
    EXPECT_EQ(exp->LevelText->text, "lvl " + std::to_string(level));
    EXPECT_EQ(exp->currEXP, 0);
    EXPECT_EQ(exp->LevelMaxEXP, maxEXP);
    EXPECT_FLOAT_EQ(bar->value, 0);
    EXPECT_FLOAT_EQ(bar->maxValue, static_cast<float>(maxEXP));
    EXPECT_FLOAT_EQ(bar->FillAmount(), 0);
    EXPECT_FLOAT_EQ(bar->fill->fillAmount, 0);
  }
  FlightFixture f;
  ExpLogic* exp;
  ProgressBarUI* bar;
};

TEST(ExpLogic, StartsAtLevelOneWithAnEmptyBarOfFive) {
  Experience e;
  ASSERT_NE(e.bar, nullptr);
  e.ExpectFreshLevel(1, 5);
}

TEST(ExpLogic, TheFifthOrbLevelsUpOnTheNextFrameWithAnEmptyBarOfTen) {
  Experience e;
  e.Add(4);
  e.f.driver.Step();
  EXPECT_FLOAT_EQ(e.bar->fill->fillAmount, 0.8f) << "the bar's image shows it";
  e.Add(1);
  EXPECT_EQ(e.exp->Level, 1) << "the level-up waits for the frame";
  e.f.driver.Step();
  e.ExpectFreshLevel(2, 10);
}

TEST(ExpLogic, OneLevelUpPerFrameAndNoEXPCarriedOver) {
  Experience e;
  e.Add(4);
  e.f.driver.Step();
  e.Add(2);  // two orbs in one frame at 4 of 5
  EXPECT_EQ(e.exp->TotalEXPEarnt, 6);
  e.f.driver.Step();
  EXPECT_EQ(e.exp->Level, 2);
  EXPECT_EQ(e.exp->currEXP, 0) << "the sixth EXP is not carried into level 2";

  // Far more than a level's worth in one frame still rises one level a frame, each time
  // dropping what was collected.
  e.Add(100);
  e.f.driver.Step();
  EXPECT_EQ(e.exp->Level, 3);
  EXPECT_EQ(e.exp->currEXP, 0);
  e.f.driver.Run(5);
  EXPECT_EQ(e.exp->Level, 3);
  EXPECT_EQ(e.exp->TotalEXPEarnt, 106);
  // Level n needs n x 5: level 3 to 4 takes 15.
  e.Add(14);
  e.f.driver.Step();
  EXPECT_EQ(e.exp->Level, 3);
  e.Add(1);
  e.f.driver.Step();
  e.ExpectFreshLevel(4, 20);
}

TEST(ProgressBarUI, ShowsValueOverMaximumAndEmptyWithoutAMaximum) {
  FlightFixture f;
  GameObject* object = f.engine.scene().Create("Bar");
  ProgressBarUI* bar = object->AddComponent<ProgressBarUI>();
  bar->fill = object->AddComponent<Image>();
  f.driver.Step();
  for (auto [value, max, fill] : {std::tuple{0.f, 1.f, 0.f}, {3.f, 4.f, 0.75f}, {5.f, 0.f, 0.f}}) {
    bar->value = value;
    bar->maxValue = max;
    f.driver.Step();
    EXPECT_FLOAT_EQ(bar->fill->fillAmount, fill) << value << " of " << max;
  }
}

}  // namespace
}  // namespace sv::testing
