#pragma once
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/store/prefs.h"
#include "game/names/scene_names.h"
#include "game/tutorials/tutorial_shop.h"
#include "tests/game/tapping_scene_fixture.h"

namespace sv::testing {

// The real shop scene with its tutorial, played with taps, on a profile that has earned
// `rank` and holds `money` coins.
class ShopTutorialFixture : public TappingSceneFixture {
 protected:
  void OpenShop(int rank, int money, int passed = 0) {
    Prefs::SetInt("TutorialPassed_Gameplay", 1);
    Prefs::SetInt("TutorialPassed_Shop", passed);
    Prefs::SetInt("Rank", rank);
    Prefs::SetInt("Money", money);
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kCustomiseShip));
    Step(2);
    GameObject* canvas = engine->scene().Find("ShopTutorialCanvas");
    ASSERT_NE(canvas, nullptr);
    tutorial = canvas->GetComponent<Tutorial_Shop>();
    layer = canvas->FindChild("Layer");
    ASSERT_NE(tutorial, nullptr);
    ASSERT_NE(layer, nullptr);
  }

  // The tutorial's pieces shown now, in the order they were built (the touch guard aside).
  std::vector<std::string> Shown() const {
    std::vector<std::string> names;
    for (GameObject* child : layer->transform.Children()) {
      if (child->ActiveSelf() && child->name != "TouchGuard") names.push_back(child->name);
    }
    return names;
  }

  int NukeLevel() const { return Prefs::GetInt("Card_Nuke!_Level", 0); }

  Tutorial_Shop* tutorial = nullptr;
  GameObject* layer = nullptr;
};

}  // namespace sv::testing
