#pragma once
#include "engine/core/component.h"

namespace sv {

// The main menu (and, later, the settings, credits and progress-reset screens it serves).
// Lives on the scripts object.
class MenuLogic : public Component {
 public:
  Ref<GameObject> MenuCanvas;
  Ref<GameObject> SettingsCanvas;
  Ref<GameObject> player;         // the player ship object
  Ref<Component> playerCollider;  // its box collider: off while the menu is up
  bool bInMenu = false;

  void Start() override;

  void Button_Menu_TapToStart();
  // Leaves the menu state; the run check picks this up on its next frame.
  void StartGame();

 private:
  void SetPlayerColliderEnabled(bool enabled);
};

}  // namespace sv
