/*
 * Runs the main menu and the settings screen by showing and hiding their objects, with bInMenu as
 * the flag the rest of the run reads. Opening the settings sets the time scale to 0, and both
 * closing them and confirming a reset set it back to 1. Sound choices go to the AudioManager when
 * there is one and straight to the stored preferences when there is not; the other switches are
 * written directly. The controls are filled from the stored values once, in Start.
 */
#include "game/run/menu_logic.h"

#include <algorithm>

#include "engine/core/log.h"
#include "engine/frame/engine.h"
#include "engine/input/input.h"
#include "engine/services/link_opener.h"
#include "engine/store/prefs.h"
#include "game/flow/level_loader.h"
#include "game/names/profile_keys.h"
#include "game/names/scene_names.h"
#include "game/run/progress_reset.h"
#include "game/services/audio_manager.h"
#include "game/services/reduced_flashing.h"

namespace sv {

namespace keys = profile_keys;

namespace {

void SetShown(const Ref<GameObject>& object, bool shown) {
  if (GameObject* o = object.Get()) o->SetActive(shown);
}

// A live AudioManager has the say; the stored value, where 1 means muted, answers only without
// one.
bool SfxMuted() {
  if (AudioManager* audio = AudioManager::Instance()) return audio->IsSFXMuted();
  return Prefs::GetInt(keys::kSFXMuted, 0) == 1;
}

}  // namespace

void MenuLogic::Start() {
  SetShown(MenuCanvas, true);
  bInMenu = true;
  SetShown(SettingsCanvas, false);
  SetPlayerColliderEnabled(false);
  ShowSettingsSwitches();
}

void MenuLogic::Update() {
  const GameObject* settings = SettingsCanvas.Get();
  // Back is read only while the settings are open, so a press during play has no effect here. It
  // closes the whole settings screen, even from the credits or the reset question.
  if (settings && settings->ActiveSelf() && scene().Part<Input>().BackPressed()) CloseSettings();
}

void MenuLogic::Button_Menu_TapToStart() {
  SetShown(MenuCanvas, false);
  StartGame();
}

void MenuLogic::StartGame() {
  // The collider is switched back on before bInMenu clears, so the run cannot begin with the ship
  // still untouchable.
  SetPlayerColliderEnabled(true);
  bInMenu = false;
}

void MenuLogic::SetPlayerColliderEnabled(bool enabled) {
  if (Component* collider = playerCollider.Get()) collider->SetEnabled(enabled);
}

// The switches show the stored settings without writing them back.
void MenuLogic::ShowSettingsSwitches() {
  // The switch shows sound on while the setting stores mute, hence the negation;
  // Toggle_Settings_Sound turns it round again.
  if (Toggle* sound = soundToggle.Get()) sound->SetIsOnWithoutNotify(!SfxMuted());
  if (Toggle* vibrations = vibrationsToggle.Get()) {
    vibrations->SetIsOnWithoutNotify(Prefs::GetInt(keys::kCanVibrate, keys::kCanVibrateDefault) >
                                     0);
  }
  if (Toggle* notifications = notificationsToggle.Get()) {
    notifications->SetIsOnWithoutNotify(
        Prefs::GetInt(keys::kNotificationsOn, keys::kNotificationsOnDefault) > 0);
  }
  if (Slider* music = musicSlider.Get()) music->SetValueWithoutNotify(AudioManager::MusicLevel());
  if (Slider* sfx = sfxSlider.Get()) sfx->SetValueWithoutNotify(AudioManager::SFXLevel());
  if (Toggle* flashing = reducedFlashingToggle.Get()) {
    flashing->SetIsOnWithoutNotify(ReducedFlashing::IsOn());
  }
}

void MenuLogic::SetTimeScale(float scale) {
  engine().time.timeScale = scale;
}

void MenuLogic::Button_Menu_Settings() {
  // The panels are set before the canvas appears, because closing leaves them as they were: after
  // leaving from the credits, the next opening still begins on the settings panel.
  SetShown(settingsPanel, true);
  SetShown(creditsPanel, false);
  SetShown(resetPanel, false);
  SetShown(SettingsCanvas, true);
  SetTimeScale(0);
}

void MenuLogic::CloseSettings() {
  SetShown(SettingsCanvas, false);
  // Sets normal speed outright rather than restoring an earlier value, so a different time scale
  // from before the settings opened is not kept.
  SetTimeScale(1);
}

void MenuLogic::Button_Settings_Back() {
  CloseSettings();
}

void MenuLogic::Button_Settings_RateUs() {
  OpenLink(links.storePage, "the store page");
}

void MenuLogic::Button_Settings_Reset() {
  SetShown(resetPanel, true);
}

void MenuLogic::Button_Reset_Yes() {
  // A second tap while the fade covers the screen would load the scene twice.
  if (resetting_) return;
  resetting_ = true;
  // Calling an empty std::function would throw, so an unset cardLevelKeys gives an empty list
  // instead.
  std::vector<std::string> cards = cardLevelKeys ? cardLevelKeys() : std::vector<std::string>{};
  // Progress is wiped before the load begins, so the new scene starts from the reset values.
  ProgressReset(cards).Apply();
  // The fade waits on game time, which stands still while the settings are up.
  SetTimeScale(1);
  // Without a LevelLoader the scene is loaded directly, since the stored progress is already reset
  // and the running scene must be replaced either way.
  if (LevelLoader* loader = LevelLoader::Instance()) {
    loader->LoadLevel(scenes::kGame);
  } else {
    engine().scenes().LoadScene(scenes::kGame);
  }
}

void MenuLogic::Button_Reset_No() {
  SetShown(resetPanel, false);
}

void MenuLogic::Button_Settings_Credits() {
  SetShown(settingsPanel, false);
  SetShown(creditsPanel, true);
  // Also closes an open reset question, which would otherwise still be up when Button_Credits_Back
  // returns to the settings panel.
  SetShown(resetPanel, false);
}

void MenuLogic::Button_Credits_Back() {
  SetShown(settingsPanel, true);
  SetShown(creditsPanel, false);
}

void MenuLogic::Button_Credits_Website() {
  OpenLink(links.website, "the web site");
}

void MenuLogic::Button_Credits_Twitter() {
  OpenLink(links.twitter, "the Twitter page");
}

void MenuLogic::Button_Credits_Facebook() {
  OpenLink(links.facebook, "the Facebook page");
}

void MenuLogic::Button_Credits_Instagram() {
  OpenLink(links.instagram, "the Instagram page");
}

void MenuLogic::Toggle_Settings_Sound(bool _b) {
  if (AudioManager* audio = AudioManager::Instance()) {
    // The switch says on, the manager wants muted: true becomes SetSFXMute(false), which matches
    // the 0 stored in the other branch.
    audio->SetSFXMute(!_b);
  } else {
    // No sound is playing to mute; the choice still holds for the next start.
    Prefs::SetInt(keys::kSFXMuted, _b ? 0 : 1);
  }
}

void MenuLogic::Toggle_Settings_Vibrations(bool _b) {
  Prefs::SetInt(keys::kCanVibrate, _b ? 1 : 0);
}

void MenuLogic::Toggle_Settings_Notifications(bool _b) {
  Prefs::SetInt(keys::kNotificationsOn, _b ? 1 : 0);
}

void MenuLogic::Slider_Settings_Music(float _level) {
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->SetMusicLevel(_level);
  } else {
    // The sound is still on its way; it starts at the stored level.
    Prefs::SetFloat(keys::kMusicVolume, std::clamp(_level, 0.0f, 1.0f));
  }
}

void MenuLogic::Slider_Settings_SFX(float _level) {
  if (AudioManager* audio = AudioManager::Instance()) {
    audio->SetSFXLevel(_level);
    // A sample of the new level.
    audio->PlaySFX("UI_ButtonClick");
  } else {
    // Only the level is stored here; with no AudioManager there is nothing to play a sample on.
    Prefs::SetFloat(keys::kSFXVolume, std::clamp(_level, 0.0f, 1.0f));
  }
}

void MenuLogic::Toggle_Settings_ReducedFlashing(bool _b) {
  ReducedFlashing::Set(_b);
}

void MenuLogic::OpenLink(const std::string& address, const char* what) {
  // Without a link opener the tap is logged under the readable name in what, and nothing else
  // happens.
  LinkOpener* opener = LinkOpener::Platform();
  if (!opener) {
    Log::Info(std::string("Links cannot be opened here; ") + what + " was not opened");
    return;
  }
  opener->OpenURL(address);
}

}  // namespace sv
