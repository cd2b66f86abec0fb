#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/text.h"
#include "game/names/scene_names.h"
#include "game/presentation/slide_popup_ui.h"
#include "game/storefront/bought_popup.h"
#include "game/storefront/powerup_selected_popup.h"
#include "game/storefront/powerup_shop_item.h"
#include "tests/game/game_scene_fixture.h"

namespace sv::testing {

// The real shop scene, opened on the powerup cards tab, with an announcement that records
// what it was asked to show.
class PowerupShopFixture : public GameSceneFixture {
 protected:
  void SetUp() override {
    GameSceneFixture::SetUp();
    Prefs::SetInt("TutorialPassed_Gameplay", 1);
    Prefs::SetInt("TutorialPassed_Shop", 1);
  }

  void OpenShop() {
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kCustomiseShip));
    Step(2);
    popup = FindAny("PowerupSelectCanvas")->GetComponent<PowerupSelectedPopup>();
    ASSERT_NE(popup, nullptr);
    announcement = engine->scene().Create("Announcement")->AddComponent<BoughtPopup>();
    popup->boughtPopup = announcement;
  }

  // An object by name, shown or hidden.
  GameObject* FindAny(const std::string& name) const {
    for (const auto& object : engine->scene().Objects()) {
      if (object->name == name && !object->IsDestroyed()) return object.get();
    }
    return nullptr;
  }

  PowerupShopItem* Slot(int id) const {
    GameObject* slot = FindAny("Slot_" + std::to_string(id));
    return slot ? slot->GetComponent<PowerupShopItem>() : nullptr;
  }
  GameObject* SlotPart(int id, const std::string& child) const {
    GameObject* slot = FindAny("Slot_" + std::to_string(id));
    return slot ? slot->FindChild(child) : nullptr;
  }

  // Taps a card's slot and lets the popup slide in.
  void TapSlot(int id) {
    FindAny("Slot_" + std::to_string(id))->GetComponent<Button>()->Click();
    Step(40);
  }
  Button* PopupButton(const std::string& name) const {
    return FindAny(name)->GetComponent<Button>();
  }
  void Tap(const std::string& button) {
    PopupButton(button)->Click();
    Step();
  }
  // The label of a pay button, or "" when it is hidden.
  std::string Shown(const std::string& button, const std::string& label) const {
    GameObject* object = FindAny(button)->FindChild(label);
    return object->ActiveInHierarchy() ? object->GetComponent<Text>()->text : "";
  }
  bool Interactable(const std::string& button) const {
    return PopupButton(button)->IsInteractable();
  }

  PowerupSelectedPopup* popup = nullptr;
  BoughtPopup* announcement = nullptr;
};

}  // namespace sv::testing
