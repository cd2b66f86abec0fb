#include "game/run/menu_logic.h"

namespace sv {

void MenuLogic::Start() {
  if (GameObject* menu = MenuCanvas.Get()) menu->SetActive(true);
  bInMenu = true;
  if (GameObject* settings = SettingsCanvas.Get()) settings->SetActive(false);
  SetPlayerColliderEnabled(false);
}

void MenuLogic::Button_Menu_TapToStart() {
  if (GameObject* menu = MenuCanvas.Get()) menu->SetActive(false);
  StartGame();
}

void MenuLogic::StartGame() {
  SetPlayerColliderEnabled(true);
  bInMenu = false;
}

void MenuLogic::SetPlayerColliderEnabled(bool enabled) {
  if (Component* collider = playerCollider.Get()) collider->SetEnabled(enabled);
}

}  // namespace sv
