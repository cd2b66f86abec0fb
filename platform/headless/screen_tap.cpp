/*
 * Taps interface buttons through the engine's pointer input. TapShownNear climbs to the topmost
 * object, TapShownBelow searches down from there depth first, and TapButton checks and taps each
 * candidate. A refused tap sends no input, so the search can go on to the next button of that
 * name.
 */
#include "platform/headless/screen_tap.h"

#include "engine/core/game_object.h"
#include "engine/frame/engine.h"
#include "engine/ui/button.h"
#include "engine/ui/rect_transform.h"
#include "engine/ui/ui_event_system.h"

namespace sv {

bool TapButton(Engine& engine, Button* button) {
  if (!button || !button->gameObject().ActiveInHierarchy() || !button->IsInteractable())
    return false;
  auto* rect = button->gameObject().GetComponent<RectTransform>();
  if (!rect) return false;
  Rect r = rect->ScreenRect();
  Vec2 centre{r.x + r.w / 2, r.y + r.h / 2};
  // Only a tap that lands on the button (or a part of it) counts.
  GameObject* hit = UiEventSystem::Raycast(engine, centre);
  // The raycast may hit a child of the button, so the climb looks for the button among the hit
  // object's ancestors.
  for (GameObject* at = hit; at; at = at->transform.Parent()) {
    if (at == &button->gameObject()) {
      engine.input.PressPointer(centre);
      engine.input.ReleasePointer(centre);
      return true;
    }
  }
  return false;
}

bool TapShownBelow(Engine& engine, GameObject* root, const std::string& name) {
  // An inactive object ends the search of its whole branch.
  if (!root || !root->ActiveInHierarchy()) return false;
  if (root->name == name && TapButton(engine, root->GetComponent<Button>())) return true;
  for (GameObject* child : root->transform.Children()) {
    if (TapShownBelow(engine, child, name)) return true;
  }
  return false;
}

bool TapShownNear(Engine& engine, const Component& owner, const std::string& name) {
  GameObject* top = &owner.gameObject();
  while (top->transform.Parent()) top = top->transform.Parent();
  return TapShownBelow(engine, top, name);
}

}  // namespace sv
