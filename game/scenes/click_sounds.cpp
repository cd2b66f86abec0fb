/*
 * Walks a scene's components, picks out the buttons whose objects have no ButtonClickSound yet,
 * and adds one to each.
 */
#include "game/scenes/click_sounds.h"

#include <vector>

#include "engine/core/scene.h"
#include "engine/ui/button.h"
#include "game/services/button_click_sound.h"

namespace sv {

void AddClickSounds(Scene& scene) {
  // Gathered first and changed afterwards, so that adding components never alters the list being
  // walked.
  std::vector<GameObject*> buttons;
  for (Component* c : scene.Components()) {
    if (dynamic_cast<Button*>(c) && !c->gameObject().GetComponent<ButtonClickSound>())
      buttons.push_back(&c->gameObject());
  }
  for (GameObject* object : buttons) object->AddComponent<ButtonClickSound>();
}

}  // namespace sv
