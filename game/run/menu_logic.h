#pragma once
#include <functional>
#include <string>
#include <vector>

#include "engine/core/component.h"
#include "engine/ui/slider.h"
#include "engine/ui/toggle.h"
#include "game/content/app_settings.h"

namespace sv {

// The main menu and the settings screen it opens: the sound, vibration and notification
// switches, the rating and credits links, and the progress reset behind its confirmation.
// Lives on the scripts object.
class MenuLogic : public Component {
 public:
  Ref<GameObject> MenuCanvas;
  Ref<GameObject> SettingsCanvas;  // holds the three panels below
  // Exactly one of the first two is shown; the reset confirmation lies over the settings panel.
  Ref<GameObject> settingsPanel;
  Ref<GameObject> creditsPanel;
  Ref<GameObject> resetPanel;
  Ref<Toggle> soundToggle;
  Ref<Toggle> vibrationsToggle;
  Ref<Toggle> notificationsToggle;
  Ref<Slider> musicSlider;  // the player's music and effects levels, 0..1
  Ref<Slider> sfxSlider;
  Ref<Toggle> reducedFlashingToggle;
  Ref<GameObject> player;         // the player ship object
  Ref<Component> playerCollider;  // its box collider: off while the menu is up
  bool bInMenu = false;

  // The store page and the maker's pages the settings and credits open (settings).
  LinkSettings links;
  // The profile keys of every card's level, which the reset puts back to 0. The card catalogue
  // stands above the run, so the scene says where to find it.
  std::function<std::vector<std::string>()> cardLevelKeys;

  void Start() override;
  void Update() override;

  void Button_Menu_TapToStart();
  // Leaves the menu state; the run check picks this up on its next frame.
  void StartGame();

  // The settings screen; the game stands still while it is up.
  void Button_Menu_Settings();
  void Button_Settings_Back();
  void Button_Settings_RateUs();
  void Button_Settings_Reset();
  // Wipes the player's progress and loads a fresh "game" scene.
  void Button_Reset_Yes();
  void Button_Reset_No();
  void Button_Settings_Credits();
  void Button_Credits_Back();
  void Button_Credits_Website();
  void Button_Credits_Twitter();
  void Button_Credits_Facebook();
  void Button_Credits_Instagram();
  void Toggle_Settings_Sound(bool _b);
  void Toggle_Settings_Vibrations(bool _b);
  void Toggle_Settings_Notifications(bool _b);
  void Slider_Settings_Music(float _level);
  void Slider_Settings_SFX(float _level);
  void Toggle_Settings_ReducedFlashing(bool _b);

 private:
  void SetPlayerColliderEnabled(bool enabled);
  void ShowSettingsSwitches();
  void CloseSettings();
  void SetTimeScale(float scale);
  static void OpenLink(const std::string& address, const char* what);
  bool resetting_ = false;  // the reset is done and the scene is on its way out
};

}  // namespace sv
