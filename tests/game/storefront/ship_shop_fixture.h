#pragma once
#include <gtest/gtest.h>

#include <string>

#include "engine/store/prefs.h"
#include "engine/ui/button.h"
#include "engine/ui/paged_scroller.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/text.h"
#include "game/names/profile_keys.h"
#include "game/presentation/slide_popup_ui.h"
#include "game/storefront/ship_select_popup.h"
#include "game/storefront/ship_selection.h"
#include "game/storefront/ship_selection_item.h"
#include "support/recording_audio.h"
#include "tests/game/run/game_services_fixture.h"
#include "tests/game/tapping_scene_fixture.h"

namespace sv::testing {

// The real shop scene built headless, signed in to the desktop game services and with a
// recording audio device, played with taps and drags through the interface's event system.
class ShipShopFixture : public TappingSceneFixture {
 protected:
  // Opens the shop with this wallet, on the ships tab.
  void OpenShop(int money, int gems) {
    Prefs::SetInt(profile_keys::kMoney, money);
    Prefs::SetInt(profile_keys::kGems, gems);
    audio.CreateManager(engine->scene());
    ASSERT_TRUE(engine->LoadSceneNow(scenes::kCustomiseShip));
    Step(2);
    Tap("ShipsTabButton");  // the shop opens on the powerup cards
  }

  template <class T>
  T* Named(const std::string& name) const {
    GameObject* object = engine->scene().Find(name);
    EXPECT_NE(object, nullptr) << name;
    return object ? object->GetComponent<T>() : nullptr;
  }
  ShipSelectionItem* Tile(int id) const {
    return Named<ShipSelectionItem>("ShipTile" + std::to_string(id));
  }
  ShipSelectPopup* Popup() const { return Named<ShipSelectPopup>("ShipSelectCanvas"); }
  SlidePopupUI* Motion() const { return Named<SlidePopupUI>("ShipSelectCanvas"); }
  ShipSelection* Picker() const { return Named<ShipSelection>("ChooseShipTabCanvas"); }
  PagedScroller* Scroller() const { return Named<PagedScroller>("ShipCarousel"); }
  Button* ButtonNamed(const std::string& name) const { return Named<Button>(name); }
  std::string Caption() const {
    Text* caption = ButtonNamed("EquipButton")->gameObject().GetComponentInChildren<Text>();
    return caption ? caption->text : "";
  }
  int Int(std::string_view key) const { return Prefs::GetInt(key, 0); }

  // The middle of a named element as a viewport point.
  Vec2 ViewportOf(const std::string& name) const {
    GameObject* target = engine->scene().Find(name);
    EXPECT_NE(target, nullptr) << name;
    if (!target) return {};
    EXPECT_TRUE(target->ActiveInHierarchy()) << name;
    Rect r = target->GetComponent<RectTransform>()->ScreenRect();
    Vec2 screen = engine->camera.screenSize;
    return {(r.x + r.w / 2) / screen.x, (r.y + r.h / 2) / screen.y};
  }
  using TappingSceneFixture::Tap;
  void Tap(const std::string& name) { Tap(name.c_str()); }
  // A drag through the given viewport points, one per frame, then a release at the last.
  void DragThrough(std::initializer_list<Vec2> points) {
    uint64_t frame = driver->Frame();
    bool first = true;
    Vec2 last;
    for (Vec2 p : points) {
      if (first) {
        driver->Press(frame, p);
      } else {
        driver->Move(frame, p);
      }
      first = false;
      last = p;
      ++frame;
    }
    driver->Release(frame, last);
    Step(points.size() + 2);
  }

  // Runs until the popup rests fully open or fully closed.
  void SettlePopup() {
    driver->RunUntil(
        [&] {
          SlidePopupUI* m = Motion();
          bool open = m->PositionPercentage() == 1 && !m->IsOpening() && !m->IsClosing();
          bool closed = !m->isOpen && !m->content->gameObject().ActiveSelf();
          return open || closed;
        },
        240);
  }
  bool PopupOpen() const { return Motion()->PositionPercentage() == 1; }
  void SettlePicker() {
    driver->RunUntil([&] { return Scroller()->IsSettled(); }, 240);
  }

  InstalledGameServices services;  // built before the scene, which signs in to it
  test::TestAudio audio;           // built before the engine, which goes first
};

}  // namespace sv::testing
